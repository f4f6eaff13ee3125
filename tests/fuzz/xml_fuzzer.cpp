#include <tinyxml.h>

#include <algorithm>

#include "core/formats/xml_screen.h"
#include "fuzzer.h"

namespace zjunksweep {
namespace {

int DepthBelow(const TiXmlNode& node) {
  int depth = 0;
  for (auto* child = node.FirstChildElement(); child; child = child->NextSiblingElement())
    depth = std::max(depth, 1 + DepthBelow(*child));
  return depth;
}

// As `ParseXmlText` does it, whose own file needs Win32.
void ScreenAndParse(std::string_view text) {
  const auto screened = ScreenXml(text);
  if (!screened) return;
  TiXmlDocument document;
  document.SetTabSize(0);
  document.Parse(screened->c_str(), nullptr, TIXML_ENCODING_LEGACY);
  // An empty element opens no level of its own.
  Expect(DepthBelow(document) <= kMaxXmlDepth + 1, "the parser goes no deeper than the screen saw");
}

std::string Repeat(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

}  // namespace

std::vector<std::string> MakeSeeds() {
  return {
      "\xEF\xBB\xBF<?xml version=\"1.0\"?><!DOCTYPE a><!-- note --><a b=\"1\" c='>' d=e><f/></a>",
      "<a b=\"&#x4E2D;&#65;&lt;\">&amp;&quot;&apos;&gt; & <![CDATA[<b>]]>\xE4\xB8\xAD</a >",
  };
}

void Fuzz(std::string_view input) {
  ScreenAndParse(input);
  // Markup that hides just one level from the screen shows only when there is enough of it.
  constexpr size_t kLongestRepeated = 48;
  if (input.size() <= kLongestRepeated) ScreenAndParse(Repeat(input, kMaxXmlDepth + 2));
}

}  // namespace zjunksweep

/*
 * Loads, queries, builds and saves XML through TinyXML. The parsing functions all end in
 * ParseXmlText, which screens the text before TinyXML sees it; files and containers pass through
 * ParseXmlBuffer on the way, which evens out line ends. The query functions turn UTF-8 into wide
 * text, and the building functions turn it back. Saving prints the document into memory and stores
 * that as a container.
 */
#include "core/formats/xml.h"

#include "core/files/file_io.h"
#include "core/formats/tq_dat_lib.h"
#include "core/formats/xml_screen.h"
#include "core/text/encoding.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"

namespace zjunksweep {

bool ParseXmlText(std::string_view text, TiXmlDocument& document) {
  const auto screened = ScreenXml(text);
  if (!screened) return false;
  document.SetTabSize(0);  // Nobody asks for rows and columns.
  // What is parsed is the text that the screening returned, not the caller's.
  document.Parse(screened->c_str(), nullptr, TIXML_ENCODING_LEGACY);
  return !document.Error();
}

bool ParseXmlBuffer(std::string_view buffer, TiXmlDocument& document) {
  std::string text;
  text.reserve(buffer.size());
  char previous = 0;
  for (const char c : buffer) {
    // A CR has already been written as LF, so an LF right behind it is dropped. The comparison
    // uses the raw character before it: CR CR LF gives two line ends, not one or three.
    if (c != '\n' || previous != '\r') text += c == '\r' ? '\n' : c;
    previous = c;
  }
  return ParseXmlText(text, document);
}

bool LoadXmlFile(const std::wstring& path, TiXmlDocument& document) {
  const auto bytes = ReadWholeFile(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
  return bytes && ParseXmlBuffer(*bytes, document);
}

const char* FindAttribute(const TiXmlElement& element, std::string_view name) {
  for (const TiXmlAttribute* it = element.FirstAttribute(); it != nullptr; it = it->Next()) {
    // The pointer leads into the element and is good only while the attribute stays as it is.
    if (EqualsNoCase(it->NameTStr(), name)) return it->Value();
  }
  return nullptr;
}

std::optional<std::wstring> FindAttributeText(const TiXmlElement& element, std::string_view name) {
  const char* value = FindAttribute(element, name);
  if (value == nullptr) return std::nullopt;
  return Utf8ToWide(value);
}

std::wstring AttributeText(const TiXmlElement& element, std::string_view name) {
  return FindAttributeText(element, name).value_or(L"");
}

int32_t AttributeInt(const TiXmlElement& element, std::string_view name, int32_t when_absent) {
  const auto text = FindAttributeText(element, name);
  // The default stands in for a missing attribute only. One that is present but empty goes to
  // ParseInt32.
  return text ? ParseInt32(*text) : when_absent;
}

std::wstring ElementText(const TiXmlElement& element) {
  // TinyXML gives a text only if it is the first child, so an element that begins with a child
  // element reads as empty.
  const char* text = element.GetText();
  return text == nullptr ? std::wstring() : Utf8ToWide(text);
}

// The name is kept as a pointer and compared again at each step, so it must outlive the range.
ChildElements::ChildElements(const TiXmlNode* parent, const char* name) : name_(name) {
  if (parent == nullptr) return;
  element_ = name == nullptr ? parent->FirstChildElement() : parent->FirstChildElement(name);
}

void ChildElements::operator++() {
  // Needs a current element, so the range must not be advanced past its end.
  element_ =
      name_ == nullptr ? element_->NextSiblingElement() : element_->NextSiblingElement(name_);
}

TiXmlElement& AddElement(TiXmlNode& parent, const char* name) {
  // The parent takes over the new element and deletes it with itself.
  return *parent.LinkEndChild(new TiXmlElement(name))->ToElement();
}

void AddText(TiXmlElement& element, std::wstring_view text) {
  // Outside CDATA the reader folds runs of blanks and drops those at either end.
  const bool would_fold = Trim(text) != text || text.find(L"  ") != std::wstring_view::npos;
  TiXmlText node(WideToUtf8String(text));
  // " a" and "a  b" go into CDATA, "a b" does not. A section would end at the first "]]>", so a
  // text with that is written as ordinary escaped text.
  node.SetCDATA(would_fold && text.find(L"]]>") == std::wstring_view::npos);
  // This inserts a copy, so the local node may go.
  element.InsertEndChild(node);
}

bool LoadXmlContainer(const std::wstring& path, TiXmlDocument& document) {
  const auto text = TqDatLibLoadText(path);
  return text && ParseXmlBuffer(*text, document);
}

StateFileRead LoadStateFile(const std::wstring& path, TiXmlDocument& document) {
  std::string bytes;
  switch (ReadSharedFile(path, bytes)) {
    case SharedRead::kMissing: return StateFileRead::kMissing;
    case SharedRead::kUnreadable: return StateFileRead::kUnreadable;
    case SharedRead::kRead: break;
  }
  const auto text = TqDatLibDecodeText(bytes);
  // A broken container and broken XML inside a sound one both count as damaged.
  return text && ParseXmlBuffer(*text, document) ? StateFileRead::kRead : StateFileRead::kDamaged;
}

bool SaveXmlContainer(const TiXmlDocument& document, const std::wstring& path) {
  TiXmlPrinter printer;
  // Sent straight to the printer, since the document is const and cannot be given a declaration.
  TiXmlDeclaration("1.0", "utf-8", "yes").Accept(&printer);
  document.Accept(&printer);
  // The temporary parameter object lives until the full expression ends, so the record it lends
  // out is valid throughout the write.
  return TqDatLibWriteFile(TqDatLibEncodeParam3(1, 0, printer.Str()).GetEncodeParam(), path);
}

}  // namespace zjunksweep

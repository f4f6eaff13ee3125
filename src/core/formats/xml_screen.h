// Makes a text safe for TinyXML, which recurses without a bound, and which steps over quotes and
// terminators when a character or a character reference is malformed. Calls no Win32.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zjunksweep {

inline constexpr int kMaxXmlDepth = 128;

// The document's elements, texts and CDATA sections, to be parsed byte by byte: comments and
// declarations are left out, references to characters outside ASCII become UTF-8, and a stray "&"
// is escaped. Nothing when the elements nest too deeply or some markup does not end.
std::optional<std::string> ScreenXml(std::string_view text);

}  // namespace zjunksweep

#include "core/formats/xml_screen.h"

#include <charconv>
#include <cstdint>

#include "core/text/ascii.h"

namespace zjunksweep {
namespace {

constexpr uint32_t kLastCodePoint = 0x10FFFF;

void AppendUtf8(std::string& out, uint32_t code) {
  constexpr uint32_t kLeadBytes[] = {0, 0xC0, 0xE0, 0xF0};
  const int trailing = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  out += static_cast<char>(kLeadBytes[trailing] | code >> (6 * trailing));
  for (int i = trailing - 1; i >= 0; --i) out += static_cast<char>(0x80 | (code >> (6 * i) & 0x3F));
}

// `text` begins with "&". Returns how much of it was used.
size_t AppendReference(std::string& out, std::string_view text) {
  for (const std::string_view entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
    if (!text.starts_with(entity)) continue;
    out += entity;
    return entity.size();
  }
  if (text.starts_with("&#")) {
    const bool is_hex = text.starts_with("&#x");
    const std::string_view digits = text.substr(is_hex ? 3 : 2);
    uint32_t code = 0;
    const char* const end =
        std::from_chars(digits.begin(), digits.end(), code, is_hex ? 16 : 10).ptr;
    if (code != 0 && code <= kLastCodePoint && end != digits.end() && *end == ';') {
      const auto length = static_cast<size_t>(end + 1 - text.data());
      if (code <= kLastAscii) {
        out += text.substr(0, length);
      } else {
        AppendUtf8(out, code);
      }
      return length;
    }
  }
  out += "&amp;";
  return 1;
}

void AppendCharacters(std::string& out, std::string_view text) {
  for (size_t at; (at = text.find('&')) != std::string_view::npos;) {
    out += text.substr(0, at);
    text.remove_prefix(at + AppendReference(out, text.substr(at)));
  }
  out += text;
}

// The length of the text up to and with the end mark; 0 when there is none.
size_t LengthThrough(std::string_view text, std::string_view end_mark) {
  const size_t at = text.find(end_mark);
  return at == std::string_view::npos ? 0 : at + end_mark.size();
}

// The same for the ">" that lies outside quotes.
size_t LengthOfStartTag(std::string_view text) {
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (quote != 0) {
      if (text[i] == quote) quote = 0;
    } else if (text[i] == '"' || text[i] == '\'') {
      quote = text[i];
    } else if (text[i] == '>') {
      return i + 1;
    }
  }
  return 0;
}

bool BeginsStartTag(std::string_view markup) {
  if (markup.size() < 2) return false;
  const auto c = static_cast<unsigned char>(markup[1]);
  return c == '_' || c >= kLastAscii || IsAsciiLetter(c);
}

// `text` begins with "<". Returns how much of it was used, 0 when the markup does not end.
size_t AppendMarkup(std::string& out, std::string_view text, int& depth) {
  if (text.starts_with("<!--")) return LengthThrough(text, "-->");
  if (text.starts_with("<![CDATA[")) {
    const std::string_view section = text.substr(0, LengthThrough(text, "]]>"));
    out += section;
    return section.size();
  }
  const bool is_start = BeginsStartTag(text);
  const std::string_view tag =
      text.substr(0, is_start ? LengthOfStartTag(text) : LengthThrough(text, ">"));
  if (is_start) {
    if (!tag.ends_with("/>")) ++depth;
    AppendCharacters(out, tag);
  } else if (tag.starts_with("</") && depth > 0) {
    --depth;
    AppendCharacters(out, tag);
  }
  return tag.size();
}

}  // namespace

std::optional<std::string> ScreenXml(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  text = text.substr(0, text.find('\0'));

  std::string out;
  out.reserve(text.size());
  int depth = 0;
  for (size_t at; (at = text.find('<')) != std::string_view::npos;) {
    AppendCharacters(out, text.substr(0, at));
    const size_t length = AppendMarkup(out, text.substr(at), depth);
    if (length == 0 || depth > kMaxXmlDepth) return std::nullopt;
    text.remove_prefix(at + length);
  }
  if (depth != 0) return std::nullopt;
  return out;
}

}  // namespace zjunksweep

#include "core/text/ini_text.h"

#include <algorithm>

#include "core/text/encoding.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

std::wstring_view Unquote(std::wstring_view value) {
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::wstring FromUtf16(std::string_view bytes, bool is_big_endian) {
  std::wstring text(bytes.size() / 2, L'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const auto low = static_cast<unsigned char>(bytes[2 * i + (is_big_endian ? 1 : 0)]);
    const auto high = static_cast<unsigned char>(bytes[2 * i + (is_big_endian ? 0 : 1)]);
    text[i] = static_cast<wchar_t>(low | high << 8);
  }
  return text;
}

}  // namespace

std::wstring DecodeIniBytes(std::string_view bytes, UINT ansi_code_page) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  constexpr std::string_view kUtf16Mark = "\xFF\xFE";
  constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
  if (bytes.starts_with(kUtf8Mark)) return Utf8ToWide(bytes.substr(kUtf8Mark.size()));
  if (bytes.starts_with(kUtf16Mark)) return FromUtf16(bytes.substr(kUtf16Mark.size()), false);
  if (bytes.starts_with(kUtf16BigEndianMark))
    return FromUtf16(bytes.substr(kUtf16BigEndianMark.size()), true);
  return AnsiToWide(bytes, ansi_code_page);
}

IniText::IniText(std::wstring_view text) {
  // Lines before the first section belong to one without a name.
  sections_.emplace_back();
  while (!text.empty()) {
    const size_t end = std::min(text.find_first_of(L"\r\n"), text.size());
    const std::wstring_view line = Trim(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty()) continue;
    if (const size_t close = line.rfind(L']'); line.front() == L'[' && close != line.npos) {
      sections_.push_back({std::wstring(Trim(line.substr(1, close - 1))), {}});
      continue;
    }
    const size_t equals = line.find(L'=');
    const std::wstring_view value = equals == line.npos ? L"" : Trim(line.substr(equals + 1));
    sections_.back().entries.emplace_back(TrimRight(line.substr(0, equals)), value);
  }
}

const IniText::Section* IniText::Find(std::wstring_view name) const {
  const auto found = std::ranges::find_if(
      sections_, [&](const Section& section) { return EqualsNoCase(section.name, name); });
  return found == sections_.end() ? nullptr : &*found;
}

std::wstring IniText::Value(std::wstring_view section, std::wstring_view key) const {
  const Section* found = Find(section);
  if (found == nullptr) return {};
  const auto entry = std::ranges::find_if(
      found->entries, [&](const auto& candidate) { return EqualsNoCase(candidate.first, key); });
  return entry == found->entries.end() ? std::wstring() : std::wstring(Unquote(entry->second));
}

std::vector<std::wstring> IniText::Keys(std::wstring_view section) const {
  std::vector<std::wstring> keys;
  if (const Section* found = Find(section)) {
    for (const auto& [key, value] : found->entries) keys.push_back(key);
  }
  return keys;
}

}  // namespace zjunksweep

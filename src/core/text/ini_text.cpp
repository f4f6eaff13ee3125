#include "core/text/ini_text.h"

#include <algorithm>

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

}  // namespace

IniText::IniText(std::wstring_view text) {
  // Lines before the first section belong to one without a name.
  sections_.emplace_back();
  while (!text.empty()) {
    const size_t end = std::min(text.find(L'\n'), text.size());
    const std::wstring_view line = Trim(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty()) continue;
    if (const size_t close = line.rfind(L']'); line.front() == L'[' && close != line.npos) {
      sections_.push_back({std::wstring(line.substr(1, close - 1)), {}});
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

#include "ConfigParser/mapping_values.h"

#include "core/text/strings.h"

namespace zjunksweep {

void MappingValues::Add(std::wstring_view name, std::wstring_view value, bool is_users) {
  const auto [entry, is_first] = values_.try_emplace(std::wstring(name));
  if (!is_first) return;
  entry->second.is_users = is_users;
  for (const std::wstring& part : SplitTextAtChar(TrimRight(value, L"\\"), L';')) {
    const std::wstring_view element = Trim(part);
    if (!Trim(element, L"\\").empty()) entry->second.elements.emplace_back(element);
  }
}

std::span<const std::wstring> MappingValues::FindMappingValue(std::wstring_view name) const {
  const auto entry = values_.find(name);
  if (entry == values_.end()) return {};
  return entry->second.elements;
}

bool MappingValues::IsUsersValue(std::wstring_view name) const {
  const auto entry = values_.find(name);
  return entry != values_.end() && entry->second.is_users;
}

}  // namespace zjunksweep

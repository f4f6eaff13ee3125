#include "ConfigParser/mapping_values.h"

#include "core/text/strings.h"

namespace zjunksweep {

void MappingValues::Add(std::wstring_view name, std::wstring_view value) {
  const auto [entry, is_first] = elements_.try_emplace(std::wstring(name));
  if (!is_first) return;
  for (const std::wstring& part : SplitTextAtChar(TrimRight(value, L"\\"), L';')) {
    const std::wstring_view element = Trim(part);
    if (!Trim(element, L"\\").empty()) entry->second.emplace_back(element);
  }
}

std::span<const std::wstring> MappingValues::FindMappingValue(std::wstring_view name) const {
  const auto entry = elements_.find(name);
  if (entry == elements_.end()) return {};
  return entry->second;
}

}  // namespace zjunksweep

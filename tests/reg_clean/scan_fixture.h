#pragma once

#include <set>
#include <string>
#include <vector>

#include "reg_clean/registry_data.h"
#include "support/planted_entries.h"
#include "support/registry.h"
#include "support/test.h"

namespace zjunksweep {

inline const std::wstring kGoneFile = L"C:\\zjs\\gone.exe";
inline const std::wstring kLiveFile = L"C:\\windows\\notepad.exe";
inline const std::wstring kGoneClass = L"{7A6A7300-0000-0000-0000-000000000000}";
inline const std::wstring kLiveClass = L"{00021401-0000-0000-C000-000000000046}";

inline std::vector<RegCleanRecord> Scan(RegCategory category) {
  std::vector<RegCleanRecord> records;
  const auto keep = [&](const RegCleanRecord& record) {
    records.push_back(record);
    return true;
  };
  CHECK(CRegistryData().RunScanners(category, keep, [] { return false; }));
  return records;
}

// The path text of each item, once.
inline Texts ListGarbage(const std::vector<RegCleanRecord>& records) {
  std::set<std::wstring> paths;
  for (const RegCleanRecord& record : records) {
    if (record.is_garbage) paths.insert(BuildRegistryPathText(record.location));
  }
  return {paths.begin(), paths.end()};
}

}  // namespace zjunksweep

// How the base checks report. Each function returns whether the walk is to go on.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "core/text/strings.h"
#include "reg_clean/clean_routines.h"
#include "reg_clean/reg_clean_record.h"
#include "reg_clean/registry_data.h"

namespace zjunksweep::reg_clean_base {

inline bool ReportKey(CRegistryData& owner, const RegScanLocation& key, std::wstring description) {
  return owner.ReportFoundItem({key, std::move(description), CleanKey});
}

inline bool ReportValue(CRegistryData& owner, const RegScanLocation& value,
                        std::wstring description) {
  return owner.ReportFoundItem({value, std::move(description), CleanValue});
}

inline bool ReportValueOfMissingFile(CRegistryData& owner, const RegScanLocation& value,
                                     std::wstring_view file) {
  return ReportValue(owner, value, Concat(L"对应的文件\"", file, L"\"已不存在"));
}

}  // namespace zjunksweep::reg_clean_base

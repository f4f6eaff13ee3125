#include "support/disk_enum_files.h"

#include "core/platform/clock.h"
#include "core/platform/host_paths.h"
#include "core/text/encoding.h"
#include "support/files.h"
#include "support/stock.h"

namespace zjunksweep {

std::string EnumRuleItem(int kind, std::string_view patterns, uint32_t soft_id,
                         std::string_view sub_ids) {
  return "<item type='" + std::to_string(kind) + "'><Group softid='" + std::to_string(soft_id) +
         "' subid='" + std::string(sub_ids) + "'>" + std::string(patterns) + "</Group></item>";
}

void WriteEnumRules(std::string_view items) {
  MakeContainer(DataFilePath(L"zaccenum.dat"), "<rules>" + std::string(items) + "</rules>");
}

std::string EnumCacheItem(const std::wstring& path, uint32_t rule_id, int kind, uint64_t size) {
  return "<item id='" + std::to_string(rule_id) + "' type='" + std::to_string(kind) + "' path='" +
         WideToUtf8String(path) + "' size='" + std::to_string(size) + "'/>";
}

void WriteEnumCache(std::string_view items, int64_t age_in_days) {
  const std::string time = std::to_string(NowSeconds() - age_in_days * kSecondsPerDay);
  MakeContainer(DataFilePath(L"zdecache.dat"),
                "<cache time='" + time + "'>" + std::string(items) + "</cache>");
}

void InstallFileTypeModule() {
  InstallFromStock(L"zupcore.dll", HostPath(L"security\\zmoscan\\zup\\zupcore.dat"));
}

}  // namespace zjunksweep

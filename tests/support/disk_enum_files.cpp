#include "support/disk_enum_files.h"

#include "core/platform/clock.h"
#include "core/platform/host_paths.h"
#include "core/platform/unique_resource.h"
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

uint32_t VolumeSerialOf(const std::wstring& root) {
  const UniqueHandle folder(CreateFileW(root.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(folder.get(), &info) ? info.dwVolumeSerialNumber : 0;
}

std::string EnumCacheItem(const std::wstring& path, uint32_t rule_id, int kind, uint64_t size,
                          std::optional<uint32_t> volume) {
  char serial[16];
  wsprintfA(serial, "%08X", volume.value_or(VolumeSerialOf(path.substr(0, 3))));
  return "<item id='" + std::to_string(rule_id) + "' type='" + std::to_string(kind) + "' path='" +
         WideToUtf8String(path) + "' size='" + std::to_string(size) + "' volume='" + serial + "'/>";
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

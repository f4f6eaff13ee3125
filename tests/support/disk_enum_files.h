// What the enumeration of disks and its cache need in the host's folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zjunksweep {

// An `item` element with one group, around `pattern` elements.
std::string EnumRuleItem(int kind, std::string_view patterns, uint32_t soft_id = 5,
                         std::string_view sub_ids = "1");
void WriteEnumRules(std::string_view items);

// The serial number of the volume of a drive, such as "C:\".
uint32_t VolumeSerialOf(const std::wstring& root);

// An `item` element of the cache. Its volume is that of the path's drive unless one is given.
std::string EnumCacheItem(const std::wstring& path, uint32_t rule_id, int kind = 1,
                          uint64_t size = 1, std::optional<uint32_t> volume = std::nullopt);
void WriteEnumCache(std::string_view items, int64_t age_in_days = 0);

// Its stand-in takes a file's first byte for its type.
void InstallFileTypeModule();

}  // namespace zjunksweep

// The categories and items that the engine scans with code of its own. All other ids come from the
// rule database, which must also list these for them to appear in the catalogue.
#pragma once

#include <cstdint>

namespace zjunksweep {

inline constexpr uint32_t kRecycleBinCategory = 6;
inline constexpr uint32_t kRogueSoftCategory = 8;
inline constexpr uint32_t kRegistryCategory = 9;

inline constexpr uint32_t kRecycleBinItem = 61000088;
inline constexpr uint32_t kFirstRogueSoftItem = 81000001;
inline constexpr uint32_t kLastRogueSoftItem = 81000003;
inline constexpr uint32_t kFirstRegistryItem = 91000001;
inline constexpr uint32_t kLastRegistryItem = 91000004;

constexpr bool IsRogueSoftItem(uint32_t item_id) {
  return item_id >= kFirstRogueSoftItem && item_id <= kLastRogueSoftItem;
}

constexpr bool IsRegistryItem(uint32_t item_id) {
  return item_id >= kFirstRegistryItem && item_id <= kLastRegistryItem;
}

constexpr bool IsBuiltInItem(uint32_t item_id) {
  return item_id == kRecycleBinItem || IsRogueSoftItem(item_id) || IsRegistryItem(item_id);
}

}  // namespace zjunksweep

// The kinds of registry garbage, and the built-in items that offer them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zjunksweep {

enum class RegCategory : int32_t {
  kNone = -1,
  kSharedDlls = 0,
  kOpenSaveHistory = 1,
  kFileTypeHistory = 2,
  kStartMenu = 3,
  kMuiCache = 4,
  kHelpFiles = 5,
  kAppPaths = 6,
  kUninstallInfo = 7,
  // Offered to the host, though no scanner serves it.
  kInstallInfo = 8,
  kFileAssociations = 9,
  kComComponents = 10,
  kContextMenus = 11,
  kFirewall = 12,
  kSoftware = 13,
  kStartup = 14,
  kFonts = 15,
  kOpenCommands = 16,
};

struct RegCategoryInfo {
  RegCategory category;
  // 1 to 4: the last digit of the registry item that offers the category.
  uint32_t group;
  uint32_t sub_id;
  std::wstring_view text;
};

// In the order in which they are scanned. Empty for an id that is not a registry item's.
std::span<const RegCategoryInfo> GetRegCategoriesOfItem(uint32_t item_id);

// A category that is not in the table has no text, and belongs to the last group.
std::wstring_view GetRegCategoryText(RegCategory category);
uint32_t GetRegCategoryGroup(RegCategory category);

}  // namespace zjunksweep

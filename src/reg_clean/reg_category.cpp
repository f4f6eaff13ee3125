#include "reg_clean/reg_category.h"

#include <algorithm>

#include "zjunksweep/built_in_ids.h"

namespace zjunksweep {
namespace {

using enum RegCategory;

// Sorted by group and sub id.
constexpr RegCategoryInfo kCategories[] = {
    {kMuiCache, 1, 0, L"无效的MUI引用"},
    {kHelpFiles, 1, 1, L"无效的帮助文件"},
    {kFonts, 1, 2, L"无效的字体"},
    {kComComponents, 2, 0, L"无效的COM组件"},
    {kSharedDlls, 2, 1, L"冗余的动态链接库"},
    {kFileTypeHistory, 2, 2, L"无效的文件类型记录"},
    {kFileAssociations, 2, 3, L"无效的文件关联"},
    {kOpenSaveHistory, 3, 0, L"打开对话框历史记录"},
    {kContextMenus, 3, 1, L"无效的右键菜单"},
    {kFirewall, 3, 2, L"无效的防火墙设置"},
    {kUninstallInfo, 4, 0, L"残留的软件卸载信息"},
    {kInstallInfo, 4, 1, L"残留的软件安装信息"},
    {kStartup, 4, 2, L"无效的启动项"},
    {kAppPaths, 4, 3, L"无效的应用程序路径"},
    {kOpenCommands, 4, 4, L"无效的应用程序打开方式"},
    {kSoftware, 4, 5, L"无效的软件信息"},
    {kStartMenu, 4, 6, L"无效的开始菜单项"},
};
constexpr RegCategoryInfo kUnknownCategory = {kNone, 4, 0, L""};

const RegCategoryInfo& FindCategory(RegCategory category) {
  const auto found = std::ranges::find(kCategories, category, &RegCategoryInfo::category);
  return found != std::end(kCategories) ? *found : kUnknownCategory;
}

}  // namespace

std::span<const RegCategoryInfo> GetRegCategoriesOfItem(uint32_t item_id) {
  const uint32_t group = item_id - kFirstRegistryItem + 1;
  return std::ranges::equal_range(kCategories, group, {}, &RegCategoryInfo::group);
}

std::wstring_view GetRegCategoryText(RegCategory category) { return FindCategory(category).text; }

uint32_t GetRegCategoryGroup(RegCategory category) { return FindCategory(category).group; }

}  // namespace zjunksweep

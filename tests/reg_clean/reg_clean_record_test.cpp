#include "reg_clean/reg_clean_record.h"

#include "support/test.h"
#include "zjunksweep/built_in_ids.h"

namespace zjunksweep {
namespace {

TEST_CASE("the path text of a location") {
  const RegScanLocation key{.root = HKEY_LOCAL_MACHINE, .key_path = L"Software\\"};
  const RegScanLocation value = key.SubKey(L"Dlls").Value(L"C:\\a.dll");
  CHECK(BuildRegistryPathText(value) == L"HKLM\\Software\\Dlls\\C:\\a.dll");
  CHECK(BuildRegistryPathText(value, ValueName::kOmitted) == L"HKLM\\Software\\Dlls\\");
  CHECK(BuildRegistryPathText({.root = HKEY_CLASSES_ROOT}) == L"HKCR\\");
  CHECK(BuildRegistryPathText({.root = HKEY_CURRENT_CONFIG}) == L"HKEY_CURRENT_CONFIG\\");
  CHECK(BuildRegistryPathText({.root = HKEY_PERFORMANCE_DATA}) == L"\\");
}

TEST_CASE("each registry item offers its categories by sub id") {
  std::vector<std::vector<int>> offered;
  for (uint32_t item = kFirstRegistryItem - 1; item <= kLastRegistryItem + 1; ++item) {
    std::vector<int>& categories = offered.emplace_back();
    for (const RegCategoryInfo& info : GetRegCategoriesOfItem(item)) {
      CHECK(info.sub_id == categories.size());
      categories.push_back(static_cast<int>(info.category));
    }
  }
  CHECK(offered == std::vector<std::vector<int>>{
                       {}, {4, 5, 15}, {10, 0, 2, 9}, {1, 11, 12}, {7, 8, 14, 6, 16, 13, 3}, {}});
  CHECK(GetRegCategoryGroup(RegCategory::kNone) == 4);
}

}  // namespace

}  // namespace zjunksweep

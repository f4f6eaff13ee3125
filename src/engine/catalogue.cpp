// The categories, items and sub-items as the host lists them.
#include <algorithm>
#include <utility>

#include "engine/junk_sweep_engine.h"
#include "engine/out_values.h"

namespace zjunksweep {
namespace {

HRESULT WriteName(const wchar_t** out, const wchar_t* name) {
  if (out == nullptr) return kEngineBadArgument;
  return name != nullptr ? WriteRequired(out, name) : E_FAIL;
}

}  // namespace

bool ZJunkSweepEngine::IsCategoryOffered(uint32_t category_id) const {
  return category_id != kRegistryCategory || include_registry_category_;
}

void ZJunkSweepEngine::LoadCategories() {
  std::vector<CategoryRecord> categories;
  for (const ZTrashGroupItem& group : configure_manager_.GetGroups()) {
    if (IsCategoryOffered(group.gid)) categories.push_back({group.gid, group.description});
  }
  categories_ = std::move(categories);
}

void ZJunkSweepEngine::LoadCategoryItems() {
  for (CategoryRecord& category : categories_) {
    std::vector<SoftItemInfo> present;
    std::vector<SoftItemInfo> absent;
    for (SoftItemInfo& item : configure_manager_.GetSoftInfosOfGroup(category.id)) {
      if (!item.has_os_block && !IsBuiltInItem(item.id)) continue;
      (item.installed || item.residue ? present : absent).push_back(std::move(item));
    }
    category.present_items = std::move(present);
    category.absent_items = std::move(absent);
  }
}

const ZJunkSweepEngine::CategoryRecord* ZJunkSweepEngine::FindCategory(uint32_t category_id) const {
  const auto found = std::ranges::find(categories_, category_id, &CategoryRecord::id);
  return found != categories_.end() ? &*found : nullptr;
}

HRESULT ZJunkSweepEngine::GetCategoryCount(uint32_t* count) {
  if (count == nullptr) return kEngineBadArgument;
  return GuardEdge(E_FAIL, [&] {
    if (categories_.empty()) LoadCategories();
    return WriteRequired(count, categories_.size());
  });
}

HRESULT ZJunkSweepEngine::GetCategory(uint32_t index, uint32_t* category_id, const wchar_t** name) {
  if (category_id == nullptr || index >= categories_.size()) return kEngineBadArgument;
  *category_id = categories_[index].id;
  WriteIfAsked(name, categories_[index].name.c_str());
  return S_OK;
}

HRESULT ZJunkSweepEngine::GetCategoryItemCounts(uint32_t category_id, uint32_t* present_count,
                                                uint32_t* absent_count) {
  if (present_count == nullptr) return kEngineBadArgument;
  const CategoryRecord* category = FindCategory(category_id);
  if (category == nullptr) return S_OK;
  return GuardEdge(E_FAIL, [&] {
    if (category->present_items.empty() && category->absent_items.empty()) LoadCategoryItems();
    *present_count = category->present_items.size();
    WriteIfAsked(absent_count, category->absent_items.size());
    return S_OK;
  });
}

HRESULT ZJunkSweepEngine::GetCategoryItem(uint32_t category_id, uint32_t index, uint32_t* item_id,
                                          uint32_t* selected_by_default, const wchar_t** name,
                                          const wchar_t** text) {
  if (item_id == nullptr) return kEngineBadArgument;
  const CategoryRecord* category = FindCategory(category_id);
  if (category == nullptr) return S_OK;
  if (index >= category->present_items.size()) return kEngineBadArgument;
  const SoftItemInfo& item = category->present_items[index];
  *item_id = item.id;
  WriteIfAsked(selected_by_default, item.default_selection);
  WriteIfAsked(name, item.name.c_str());
  WriteIfAsked(text, item.second_text.c_str());
  return S_OK;
}

HRESULT ZJunkSweepEngine::GetCategoryAbsentItem(uint32_t category_id, uint32_t index,
                                                uint32_t* item_id, const wchar_t** name) {
  if (item_id == nullptr) return kEngineBadArgument;
  const CategoryRecord* category = FindCategory(category_id);
  if (category == nullptr) return S_OK;
  if (index >= category->absent_items.size()) return kEngineBadArgument;
  *item_id = category->absent_items[index].id;
  WriteIfAsked(name, category->absent_items[index].name.c_str());
  return S_OK;
}

HRESULT ZJunkSweepEngine::GetItemName(uint32_t item_id, const wchar_t** name) {
  return WriteName(name, configure_manager_.GetSoftName(item_id));
}

HRESULT ZJunkSweepEngine::GetItemResidueFlag(uint32_t item_id, uint32_t* residue) {
  if (residue == nullptr) return kEngineBadArgument;
  return GuardEdge(E_FAIL, [&] {
    const std::optional<SoftItemInfo> item = configure_manager_.GetSoftInfo(item_id);
    *residue = item && item->residue;
    return item ? S_OK : E_FAIL;
  });
}

HRESULT ZJunkSweepEngine::GetSubItemCount(uint32_t item_id, uint32_t* count) {
  if (count == nullptr) return kEngineBadArgument;
  const std::optional<uint32_t> known = configure_manager_.GetSubItemCount(item_id);
  return known ? WriteRequired(count, *known) : E_FAIL;
}

HRESULT ZJunkSweepEngine::GetSubItem(uint32_t item_id, uint32_t index, uint32_t* sub_id,
                                     const wchar_t** name) {
  if (sub_id == nullptr || name == nullptr) return kEngineBadArgument;
  const std::optional<SubItemInfo> sub_item = configure_manager_.GetSubItem(item_id, index);
  if (!sub_item) return E_FAIL;
  *sub_id = sub_item->sub_id;
  *name = sub_item->name;
  return S_OK;
}

HRESULT ZJunkSweepEngine::GetSubItemName(uint32_t item_id, uint32_t sub_id, const wchar_t** name) {
  return WriteName(name, configure_manager_.GetSubItemName(item_id, sub_id));
}

HRESULT ZJunkSweepEngine::GetDatabaseVersion(wchar_t* buffer) {
  if (buffer == nullptr) return E_FAIL;
  std::ranges::copy(configure_manager_.version(), buffer);
  return S_OK;
}

HRESULT ZJunkSweepEngine::RefreshInstallState() {
  return GuardEdge(E_FAIL, [&] {
    configure_manager_.RefreshInstallState();
    return S_OK;
  });
}

}  // namespace zjunksweep

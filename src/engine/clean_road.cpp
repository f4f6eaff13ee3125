// Selecting for a clean, and the order of events in one.
#include <algorithm>
#include <optional>

#include "core/log/log.h"
#include "core/platform/metro_helper.h"
#include "core/platform/scope_exit.h"
#include "engine/junk_sweep_engine.h"
#include "reg_clean/clean_failures.h"
#include "reg_clean/reg_backup_db.h"
#include "zjunksweep/built_in_ids.h"

namespace zjunksweep {
namespace {

// The clean of the registry category is one run of the backup database. When that does not open,
// every entry fails.
class [[nodiscard]] ScopedRegistryClean {
 public:
  ScopedRegistryClean() { GetRegBackupDb().Open(); }
  ScopedRegistryClean(const ScopedRegistryClean&) = delete;
  ScopedRegistryClean& operator=(const ScopedRegistryClean&) = delete;
  ~ScopedRegistryClean() {
    GuardEdge([] {
      GetRegBackupDb().Close();
      GetRegCleanFailureList().SendRegCleanFailureReports();
    });
  }
};

}  // namespace

HRESULT ZJunkSweepEngine::SelectCleanItem(uint32_t item_id, RunningProgramPolicy policy) {
  return GuardEdge(E_FAIL, [&] {
    const uint32_t category_id = configure_manager_.GetGroupOfSoft(item_id);
    auto group = std::ranges::find(clean_selection_, category_id, &CleanGroup::category_id);
    if (group == clean_selection_.end()) group = clean_selection_.insert(group, {category_id});
    if (std::ranges::find(group->items, item_id, &CleanChoice::item_id) == group->items.end())
      group->items.push_back({item_id, policy});
    return S_OK;
  });
}

HRESULT ZJunkSweepEngine::SelectSubItemByPath(uint32_t item_id, const wchar_t* path) {
  if (path == nullptr) return kEngineBadArgument;
  return GuardEdge(E_FAIL, [&] {
    IZSoftItemResult* result = controller_.FindResult(item_id);
    if (result == nullptr || !result->SelectSubItem(path)) return E_FAIL;
    // What the user keeps stays, whichever other item found it too.
    controller_.ForEachResult([&](uint32_t other_id, IZSoftItemResult& other) {
      if (!IsBuiltInItem(other_id)) other.SelectSubItem(path);
    });
    return S_OK;
  });
}

HRESULT ZJunkSweepEngine::ExcludeSubItem(uint32_t item_id, uint32_t sub_id) {
  return GuardEdge(E_FAIL, [&] {
    IZSoftItemResult* result = controller_.FindResult(item_id);
    if (result == nullptr) return E_FAIL;
    result->ExcludeSubId(sub_id);
    return S_OK;
  });
}

HRESULT ZJunkSweepEngine::Clean() {
  return RunTask(EngineState::kCleaning, EngineState::kCleaned, &ZJunkSweepEngine::RunClean);
}

bool ZJunkSweepEngine::RunClean() {
  const ScopeExit forget_selection([&] { clean_selection_.clear(); });
  ZLOG(kWarning) << L"Engine Info: Start Clean Trash --------------------------";
  // A filter that has arrived since the scan holds for this clean already.
  filter_.Reload();
  host_.Send(CleanBeginMessage());
  const std::vector<IZSoftItemResult*> cleaned = GetCleanedResults();
  const SharedEntries shared(cleaned, GetOtherResults(cleaned));
  entries_to_clean_ = ComputeCleanTotal();
  entries_to_clean_ -= std::min<size_t>(entries_to_clean_, shared.passed_over());
  entries_processed_ = 0;
  last_clean_ = {};
  skipped_items_.clear();
  {
    const metro::ScopedAppToken app_token;
    for (size_t i = 0; i < clean_selection_.size() && ShouldContinue(); ++i) CleanCategory(i);
  }
  shared.Settle();
  CollectSkippedItems();
  host_.Send(CleanEndMessage());
  host_.SendCompletion();
  ZLOG(kWarning) << L"Engine Info: End Clean Trash --------------------------";
  return true;
}

std::vector<IZSoftItemResult*> ZJunkSweepEngine::GetCleanedResults() const {
  std::vector<IZSoftItemResult*> results;
  for (const CleanGroup& group : clean_selection_) {
    for (const CleanChoice& choice : group.items) {
      IZSoftItemResult* result = controller_.FindResult(choice.item_id);
      if (result != nullptr && !IsBuiltInItem(choice.item_id)) results.push_back(result);
    }
  }
  return results;
}

std::vector<IZSoftItemResult*> ZJunkSweepEngine::GetOtherResults(
    std::span<IZSoftItemResult* const> cleaned) const {
  std::vector<IZSoftItemResult*> results;
  controller_.ForEachResult([&](uint32_t item_id, IZSoftItemResult& result) {
    if (!IsBuiltInItem(item_id) && std::ranges::find(cleaned, &result) == cleaned.end())
      results.push_back(&result);
  });
  return results;
}

uint32_t ZJunkSweepEngine::ComputeCleanTotal() const {
  uint32_t total = 0;
  for (const CleanGroup& group : clean_selection_) {
    for (const CleanChoice& choice : group.items) {
      if (const IZSoftItemResult* result = controller_.FindResult(choice.item_id))
        total += result->GetCleanableCount();
    }
  }
  return total;
}

void ZJunkSweepEngine::CleanCategory(size_t group_index) {
  const uint32_t category_id = clean_selection_[group_index].category_id;
  host_.Send(CategoryCleanBeginMessage{.category_id = category_id});
  std::optional<ScopedRegistryClean> registry_clean;
  if (category_id == kRegistryCategory) registry_clean.emplace();
  TrashTally cleaned;
  for (size_t i = 0; i < clean_selection_[group_index].items.size() && ShouldContinue(); ++i)
    cleaned += CleanItem(category_id, clean_selection_[group_index].items[i]);
  last_clean_ += cleaned;
  cleaned_bytes_ += cleaned.bytes;
  host_.Send(CategoryCleanEndMessage{
      .category_id = category_id, .entry_count = cleaned.count, .bytes = cleaned.bytes});
}

TrashTally ZJunkSweepEngine::CleanItem(uint32_t category_id, CleanChoice choice) {
  host_.Send(ItemCleanBeginMessage{.category_id = category_id, .item_id = choice.item_id});
  const TrashTally cleaned = controller_.CleanItem(choice.item_id, choice.policy);
  host_.Send(ItemCleanEndMessage{.category_id = category_id,
                                 .item_id = choice.item_id,
                                 .entry_count = cleaned.count,
                                 .bytes = cleaned.bytes});
  return cleaned;
}

void ZJunkSweepEngine::CollectSkippedItems() {
  for (const CleanGroup& group : clean_selection_) {
    for (const CleanChoice& choice : group.items) {
      if (controller_.IsProgramRunning(choice.item_id))
        skipped_items_[choice.item_id] = controller_.GetItemSize(choice.item_id).bytes;
    }
  }
}

void ZJunkSweepEngine::OnSubItemCleaned(const IZSubItemResult& entry, bool cleaned) {
  ++entries_processed_;
  host_.Send(EntryCleanedMessage{.item_id = entry.GetTypeId(),
                                 .status = cleaned,
                                 .bytes = entry.GetSize(),
                                 .path = entry.GetPath().c_str()});
  host_.SendProgress(entries_processed_, entries_to_clean_);
}

}  // namespace zjunksweep

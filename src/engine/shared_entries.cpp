#include "engine/shared_entries.h"

#include <unordered_map>

#include "zjunksweep/built_in_ids.h"

namespace zjunksweep {
namespace {

// Other kinds of entries have no path of a file to share.
bool IsFileOrFolder(const IZSubItemResult& entry) {
  return entry.GetKind() == EntryKind::kFile || entry.GetKind() == EntryKind::kFolder;
}

}  // namespace

TrashTally JointTally::Add(uint32_t item_id, const IZSoftItemResult& result) {
  TrashTally found = result.GetFoundSize();
  if (IsBuiltInItem(item_id)) return found;
  if (first_ == nullptr && paths_.empty()) {
    first_ = &result;
    return found;
  }
  if (first_ != nullptr) {
    Hold(*first_);
    first_ = nullptr;
  }
  for (const auto& entry : result.GetSubItemList()) {
    if (!IsFileOrFolder(*entry) || paths_.insert(entry->GetPath()).second) continue;
    --found.count;
    found.bytes -= entry->GetSize();
  }
  return found;
}

void JointTally::Hold(const IZSoftItemResult& result) {
  for (const auto& entry : result.GetSubItemList()) {
    if (IsFileOrFolder(*entry)) paths_.insert(entry->GetPath());
  }
}

SharedEntries::SharedEntries(std::span<IZSoftItemResult* const> cleaned,
                             std::span<IZSoftItemResult* const> others) {
  if (cleaned.empty() || cleaned.size() + others.size() < 2) return;
  std::unordered_map<std::wstring_view, const ZTrashSubItemResultBase*, HashNoCase, EqualNoCase>
      leaders;
  const auto follow = [&](const IZSoftItemResult& result, bool is_cleaned) {
    for (const auto& entry : result.GetSubItemList()) {
      if (!IsFileOrFolder(*entry)) continue;
      const auto [leader, is_first] = leaders.try_emplace(entry->GetPath(), entry.get());
      if (is_first) continue;
      followers_.push_back({leader->second, entry.get(), entry->IsCleaned()});
      if (is_cleaned && !entry->IsCleaned()) {
        entry->SetCleaned();
        ++passed_over_;
      }
    }
  };
  for (const IZSoftItemResult* result : cleaned) follow(*result, true);
  for (const IZSoftItemResult* result : others) follow(*result, false);
}

void SharedEntries::Settle() const {
  for (const Follower& follower : followers_)
    follower.entry->SetCleaned(follower.was_cleaned || follower.leader->IsCleaned());
}

}  // namespace zjunksweep

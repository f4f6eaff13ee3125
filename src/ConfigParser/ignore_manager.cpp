#include "ConfigParser/ignore_manager.h"

#include <algorithm>
#include <utility>

#include "core/platform/clock.h"
#include "core/platform/host_paths.h"
#include "core/text/letter_case.h"
#include "core/threads/path_lock.h"

namespace zjunksweep {
namespace {

void WriteIdAt(const std::vector<uint32_t>& ids, uint32_t index, uint32_t* item_id) {
  if (item_id != nullptr && index < ids.size()) *item_id = ids[index];
}

// What another host saved, less the records of `base` that `records` lack, and with those of
// `records` that `base` lacks: each record once, and a removal stays removed.
IgnoreRecords ApplyChanges(IgnoreRecords saved, const IgnoreRecords& base,
                           const IgnoreRecords& records) {
  std::erase_if(saved, [&](const auto& entry) {
    return HoldsRecord(base, entry) && !HoldsRecord(records, entry);
  });
  for (const auto& entry : records) {
    if (!HoldsRecord(base, entry) && !HoldsRecord(saved, entry)) saved.insert(entry);
  }
  return saved;
}

bool HasChanges(const IgnoreRecords& base, const IgnoreRecords& records) {
  const auto lacks = [](const IgnoreRecords& one, const IgnoreRecords& other) {
    return std::ranges::any_of(one, [&](const auto& entry) { return !HoldsRecord(other, entry); });
  };
  return lacks(base, records) || lacks(records, base);
}

}  // namespace

IgnoreResult ZSoftTrashIgnoreMgr::Init(const wchar_t* file_name) {
  return GuardEdge(IgnoreResult::kOutOfMemory, [&] {
    return Load(DataFilePath(file_name == nullptr ? L"trashign.dat" : file_name));
  });
}

IgnoreResult ZSoftTrashIgnoreMgr::Uninit(BOOL save) {
  return GuardEdge(IgnoreResult::kOutOfMemory, [&] {
    if (const IgnoreResult saved = save ? Save() : IgnoreResult::kDone;
        saved != IgnoreResult::kDone) {
      return saved;
    }
    path_.clear();
    is_read_ = false;
    base_.clear();
    return Clear();
  });
}

IgnoreResult ZSoftTrashIgnoreMgr::Clear() {
  records_.clear();
  return IgnoreResult::kDone;
}

IgnoreResult ZSoftTrashIgnoreMgr::IgnoreItem(uint32_t item_id, BOOL drop_parts) {
  if (drop_parts) RemoveAllIgnore(item_id);
  return AddIgnore(item_id, kWholeItem, nullptr, nullptr);
}

IgnoreResult ZSoftTrashIgnoreMgr::UnignoreItem(uint32_t item_id) {
  return RemoveIgnore(item_id, kWholeItem, nullptr);
}

BOOL ZSoftTrashIgnoreMgr::IsItemIgnored(uint32_t item_id) {
  return IsIgnoredExact(item_id, kWholeItem, nullptr);
}

void ZSoftTrashIgnoreMgr::GetIgnoredItemCount(uint32_t* count) {
  GuardEdge([&] {
    whole_cache_.clear();
    for (const auto& [item_id, record] : records_) {
      if (record.sub_id == kWholeItem) whole_cache_.push_back(item_id);
    }
    if (count != nullptr) *count = whole_cache_.size();
  });
}

void ZSoftTrashIgnoreMgr::GetIgnoredItem(uint32_t index, uint32_t* item_id) {
  WriteIdAt(whole_cache_, index, item_id);
}

IgnoreResult ZSoftTrashIgnoreMgr::AddIgnore(uint32_t item_id, int32_t sub_id,
                                            const wchar_t* sub_name, const wchar_t* icon_path) {
  if (IsIgnored(item_id, sub_id, sub_name)) return IgnoreResult::kAlreadyPresent;
  return GuardEdge(IgnoreResult::kOutOfMemory, [&] {
    records_.emplace(item_id, IgnoreRecord{sub_id, sub_name == nullptr ? L"" : sub_name,
                                           icon_path == nullptr ? L"" : icon_path, NowSeconds()});
    return IgnoreResult::kDone;
  });
}

IgnoreResult ZSoftTrashIgnoreMgr::RemoveIgnore(uint32_t item_id, int32_t sub_id,
                                               const wchar_t* sub_name) {
  const auto record = Find(item_id, sub_id, sub_name);
  if (record == records_.end()) return IgnoreResult::kNotFound;
  records_.erase(record);
  return IgnoreResult::kDone;
}

BOOL ZSoftTrashIgnoreMgr::IsIgnored(uint32_t item_id, int32_t sub_id, const wchar_t* sub_name) {
  return IsItemIgnored(item_id) || IsIgnoredExact(item_id, sub_id, sub_name);
}

IgnoreResult ZSoftTrashIgnoreMgr::RemoveAllIgnore(uint32_t item_id) {
  return records_.erase(item_id) == 0 ? IgnoreResult::kNotFound : IgnoreResult::kDone;
}

BOOL ZSoftTrashIgnoreMgr::IsIgnoredExact(uint32_t item_id, int32_t sub_id,
                                         const wchar_t* sub_name) {
  return Find(item_id, sub_id, sub_name) != records_.end();
}

void ZSoftTrashIgnoreMgr::GetPartIgnoredCount(uint32_t* count) {
  GuardEdge([&] {
    partial_cache_.clear();
    sub_record_cache_.clear();
    for (const auto& [item_id, record] : records_) {
      if (record.sub_id != kWholeItem) sub_record_cache_[item_id].push_back(record);
    }
    for (const auto& [item_id, records] : sub_record_cache_) partial_cache_.push_back(item_id);
    if (count != nullptr) *count = partial_cache_.size();
  });
}

void ZSoftTrashIgnoreMgr::GetPartIgnoredItem(uint32_t index, uint32_t* item_id) {
  WriteIdAt(partial_cache_, index, item_id);
}

void ZSoftTrashIgnoreMgr::GetSubIgnoredCount(uint32_t item_id, uint32_t* count) {
  const auto item = sub_record_cache_.find(item_id);
  if (count != nullptr && item != sub_record_cache_.end()) *count = item->second.size();
}

void ZSoftTrashIgnoreMgr::GetSubIgnoredItem(uint32_t item_id, uint32_t index, int32_t* sub_id,
                                            const wchar_t** sub_name, const wchar_t** icon_path) {
  const auto item = sub_record_cache_.find(item_id);
  if (sub_id == nullptr || item == sub_record_cache_.end() || index >= item->second.size()) return;
  const IgnoreRecord& record = item->second[index];
  *sub_id = record.sub_id;
  if (sub_name != nullptr) *sub_name = record.sub_name.c_str();
  if (icon_path != nullptr) *icon_path = record.icon_path.c_str();
}

void ZSoftTrashIgnoreMgr::ClearCaches() {
  whole_cache_.clear();
  partial_cache_.clear();
  sub_record_cache_.clear();
}

IgnoreResult ZSoftTrashIgnoreMgr::Load(std::wstring path) {
  std::optional<IgnoreRecords> read = ReadIgnoreFile(path);
  path_ = std::move(path);
  is_read_ = read.has_value();
  if (!read) return IgnoreResult::kNotRead;
  records_ = ApplyChanges(*read, base_, records_);
  base_ = std::move(*read);
  return IgnoreResult::kDone;
}

IgnoreResult ZSoftTrashIgnoreMgr::Save() const {
  if (path_.empty()) return IgnoreResult::kDone;
  if (!is_read_) return IgnoreResult::kNotRead;
  if (!HasChanges(base_, records_)) return IgnoreResult::kDone;
  // Of two hosts that save at once, the second reads what the first wrote.
  const ScopedPathLock turn(path_, kLongestPathTurnMilliseconds);
  const auto saved = turn ? ReadIgnoreFile(path_) : std::nullopt;
  if (!saved) return IgnoreResult::kNotWritten;
  const IgnoreRecords merged = ApplyChanges(*saved, base_, records_);
  if (!HasChanges(*saved, merged)) return IgnoreResult::kDone;
  return WriteIgnoreFile(merged, path_) ? IgnoreResult::kDone : IgnoreResult::kNotWritten;
}

IgnoreRecords::iterator ZSoftTrashIgnoreMgr::Find(uint32_t item_id, int32_t sub_id,
                                                  const wchar_t* sub_name) {
  for (auto [it, end] = records_.equal_range(item_id); it != end; ++it) {
    const IgnoreRecord& record = it->second;
    if (record.sub_id == sub_id && (sub_name == nullptr || EqualsNoCase(record.sub_name, sub_name)))
      return it;
  }
  return records_.end();
}

}  // namespace zjunksweep

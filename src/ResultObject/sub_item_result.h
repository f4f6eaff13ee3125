// One entry that a scan found.
#pragma once

#include "core/platform/win32.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "core/files/file_limits.h"
#include "core/files/link_guard.h"
#include "core/platform/clock.h"
#include "zjunksweep/junk_sweep_engine.h"

namespace zjunksweep {

// An entry as the engine shows it to the host.
class IZSubItemResult {
 public:
  virtual ~IZSubItemResult() = default;

  virtual EntryKind GetKind() const = 0;
  // The category.
  virtual uint32_t GetSubType() const = 0;
  // The item.
  virtual uint32_t GetTypeId() const = 0;
  virtual uint64_t GetSize() const = 0;
  virtual FILETIME GetFileTime() const = 0;
  // For what is no file or folder, the text that stands for it.
  virtual const std::wstring& GetPath() const = 0;
  // The sub-item, by which entries are excluded from a clean.
  virtual uint32_t GetRuleId() const = 0;
  // The level of the rule.
  virtual uint32_t GetSubId() const = 0;
  // False for an entry that is only shown, and that no result holds.
  virtual bool GetCountFlag() const = 0;
  // Whether it came through the disk-enumeration cache.
  virtual bool GetCacheFlag() const = 0;
};

// What the entries of one result share while it is cleaned.
struct CleanContext {
  const std::set<uint32_t>& excluded_ids;
  LinkGuard link_guard;
};

// An entry as its work item fills it and its result cleans it.
class ZTrashSubItemResultBase : public IZSubItemResult {
 public:
  ZTrashSubItemResultBase(uint32_t item_id, uint32_t category_id, EntryKind kind)
      : item_id_(item_id), category_id_(category_id), kind_(kind) {}

  EntryKind GetKind() const final { return kind_; }
  uint32_t GetSubType() const final { return category_id_; }
  uint32_t GetTypeId() const final { return item_id_; }
  uint64_t GetSize() const final { return size_; }
  FILETIME GetFileTime() const final { return file_time_; }
  const std::wstring& GetPath() const final { return path_; }
  uint32_t GetRuleId() const final { return rule_id_; }
  uint32_t GetSubId() const final { return sub_id_; }
  bool GetCountFlag() const final { return kept_; }
  bool GetCacheFlag() const final { return from_cache_; }
  bool IsCleaned() const { return cleaned_; }
  // Those of the rule that found a file.
  const FileLimits& GetLimits() const { return limits_; }

  void SetSize(uint64_t size) { size_ = size; }
  void SetFileTime(const FILETIME& time) { file_time_ = time; }
  // Not once a result holds the entry.
  void SetPath(std::wstring path) { path_ = std::move(path); }
  void SetRuleId(uint32_t rule_id) { rule_id_ = rule_id; }
  void SetSubId(uint32_t sub_id) { sub_id_ = sub_id; }
  void SetCountFlag(bool kept) { kept_ = kept; }
  void SetCacheFlag(bool from_cache) { from_cache_ = from_cache; }
  void SetLimits(const FileLimits& limits) { limits_ = limits; }
  // Also for an entry that is only listed, because another one's clean covers it.
  void SetCleaned(bool cleaned = true) { cleaned_ = cleaned; }

  // True when what the entry stands for is gone.
  virtual bool Clean(CleanContext& context) = 0;

 private:
  uint32_t item_id_;
  uint32_t category_id_;
  EntryKind kind_;
  uint64_t size_ = 0;
  FILETIME file_time_{};
  std::wstring path_;
  FileLimits limits_;
  uint32_t rule_id_ = 0;
  uint32_t sub_id_ = 0;
  bool kept_ = true;
  bool from_cache_ = false;
  bool cleaned_ = false;
};

}  // namespace zjunksweep

// All that the scan of one item found.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ResultObject/entry_list.h"
#include "ResultObject/scanner_callback.h"
#include "ResultObject/sub_item_result.h"
#include "core/files/link_watch.h"
#include "core/files/trash_tally.h"
#include "core/text/letter_case.h"

namespace zjunksweep {

// A result as the engine queries and cleans it.
class IZSoftItemResult {
 public:
  virtual ~IZSoftItemResult() = default;

  virtual TrashTally GetFoundSize() const = 0;
  virtual const EntryList& GetSubItemList() const = 0;

  // Leaves the entries with this rule id out of the clean.
  virtual void ExcludeSubId(uint32_t rule_id) = 0;
  // Leaves a file or folder out of every clean. False when no entry, of any kind, has this path.
  virtual bool SelectSubItem(std::wstring_view path) = 0;
  // The entries that are not excluded by their rule id.
  virtual uint32_t GetCleanableCount() const = 0;

  // Never true of an item whose programs are closed by force.
  virtual bool IsProgramRunning() const = 0;
  // Deals with the item's programs as the policy says. False when the item is to be skipped.
  virtual bool PrepareClean(RunningProgramPolicy policy) const = 0;
  // What this one clean removed.
  virtual TrashTally Clean(IZScannerCallback& callback) = 0;
};

// A result as its work item fills it.
class ZJunkSweepResultBase : public IZSoftItemResult {
 public:
  TrashTally GetFoundSize() const final;
  const EntryList& GetSubItemList() const final { return entries_; }
  void ExcludeSubId(uint32_t rule_id) final { excluded_ids_.insert(rule_id); }
  bool SelectSubItem(std::wstring_view path) final;
  uint32_t GetCleanableCount() const final;
  bool IsProgramRunning() const final;
  bool PrepareClean(RunningProgramPolicy policy) const final;
  TrashTally Clean(IZScannerCallback& callback) final;

  void SetProcessNames(std::vector<std::wstring> names) { process_names_ = std::move(names); }
  void SetForceClose(bool on) { force_close_ = on; }
  void SetRemoveRepeat(bool on) { remove_repeat_ = on; }
  // The number that is reported as found, when it is not that of the entries.
  void SetEntryCount(uint32_t count) { entry_count_ = count; }
  // For the folder at which a walk starts. No entry is deleted through any other link. False when
  // `owners` finds a link on the way to be someone else's: nothing is then to be found there.
  [[nodiscard]] bool AcceptLinksOf(std::wstring_view folder, LinkOwners& owners) {
    return link_watch_.AcceptLinksOf(folder, owners);
  }

  // The entry, now held by the result; null when the result refuses it. Its size counts as it is
  // at this moment.
  ZTrashSubItemResultBase* AddSubItem(std::unique_ptr<ZTrashSubItemResultBase> entry);
  // In any case of letters. Entries that came through the disk cache do not count.
  bool ContainsPath(std::wstring_view path) const;

 protected:
  ZJunkSweepResultBase() = default;

  // Whether a second entry with the same path is refused.
  virtual bool RefusesRepeats() const { return false; }
  // Whether an exclusion by rule id outlasts a clean.
  virtual bool KeepsExclusions() const { return true; }
  // Whether a clean passes over the entry in silence.
  virtual bool IsSpared(const IZSubItemResult& entry) const;
  // What the successful clean of the entry adds to the figures.
  virtual TrashTally CountCleaned(const IZSubItemResult& entry) const;
  // Cleans the entry and reports it, and what the clean settled besides. What that removed.
  virtual TrashTally CleanEntry(ZTrashSubItemResultBase& entry, CleanContext& context,
                                IZScannerCallback& callback);

  bool remove_repeat() const { return remove_repeat_; }
  bool IsExcluded(uint32_t rule_id) const { return excluded_ids_.contains(rule_id); }

 private:
  EntryList entries_;
  LinkWatch link_watch_;
  uint64_t found_bytes_ = 0;
  std::optional<uint32_t> entry_count_;
  std::set<uint32_t> excluded_ids_;
  // Paths and not entries, since two rules may have found the same file. The entries own the texts.
  std::unordered_set<std::wstring_view, HashNoCase, EqualNoCase> marked_paths_;
  std::vector<std::wstring> process_names_;
  bool force_close_ = false;
  bool remove_repeat_ = false;
};

}  // namespace zjunksweep

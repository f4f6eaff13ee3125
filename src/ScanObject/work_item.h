// A work item scans one item of the catalogue, once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "ConfigParser/scan_rules.h"
#include "ResultObject/scanner_callback.h"
#include "ResultObject/soft_item_result.h"
#include "ScanObject/folder_walk.h"

namespace zjunksweep {

class IJunkSweepWorkItem {
 public:
  virtual ~IJunkSweepWorkItem() = default;

  // Before the scan: the rules, or the registry categories, with this sub id are left out.
  virtual void ExcludeSubId(uint32_t sub_id) = 0;
  // False when the item was not scanned. One that was stopped half-way counts as scanned.
  virtual bool Scan() = 0;
  // After a scan that succeeded. The result needs nothing of the work item.
  virtual std::unique_ptr<IZSoftItemResult> TakeScanResult() = 0;
};

class ZJunkSweepWorkItemBase : public IJunkSweepWorkItem {
 public:
  // The item's id and category are the configuration's `soft_id` and `gid`.
  ZJunkSweepWorkItemBase(ZTrashSoftScanConfig config, IZScannerCallback& callback);

  void ExcludeSubId(uint32_t sub_id) final { excluded_sub_ids_.insert(sub_id); }
  std::unique_ptr<IZSoftItemResult> TakeScanResult() final { return std::move(result_); }

 protected:
  uint32_t GetTypeId() const { return config_.soft_id; }
  uint32_t GetSubType() const { return config_.gid; }
  const ZTrashSoftScanConfig& config() const { return config_; }
  IZScannerCallback& callback() const { return callback_; }
  ZJunkSweepResultBase& GetScanResult() const { return *result_; }

  bool ShouldContinue() const { return callback_.ShouldContinue(); }
  bool IsSubIdExcluded(uint32_t sub_id) const { return excluded_sub_ids_.contains(sub_id); }

  // For the folder at which a walk starts. False when a folder link on the way is someone else's,
  // so that nothing is to be found there.
  bool AcceptStart(std::wstring_view folder) const {
    return result_->AcceptLinksOf(folder, callback_.GetLinkOwners());
  }
  // For a path that is found by itself, without a walk.
  bool IsBehindForeignLink(std::wstring_view path) const {
    return !callback_.GetLinkOwners().FindForeignLink(path).empty();
  }

  // Tells the result about the item's programs. False while the scan flag is set and one runs.
  bool PrepareScanResult();

  // Entries carry the current pair. The host is told only when the rule id changes.
  void SetCurrent(uint32_t rule_id, uint32_t sub_id, uint32_t first_value = 0,
                  uint32_t second_value = 0);
  virtual void NotifyProgress(uint32_t rule_id, uint32_t sub_id, uint32_t first_value,
                              uint32_t second_value);

  // An entry of this item, with the current pair.
  std::unique_ptr<ZTrashSubItemResultBase> MakeEntry(EntryKind kind) const;
  // A file keeps `limits`, to be judged again at the clean.
  std::unique_ptr<ZTrashSubItemResultBase> MakeFoundEntry(WalkHit hit,
                                                          const FileLimits& limits = {}) const;
  void NotifyFoundItem(const IZSubItemResult& entry) const { callback_.OnFoundTrash(entry); }
  // Reports the entry unless the result refuses it.
  void AddEntry(std::unique_ptr<ZTrashSubItemResultBase> entry);
  void AddFoundEntry(WalkHit hit);
  // The same, but not for a path that resisted today or was handed over for deletion.
  void AddUnlessStubborn(WalkHit hit, const FileLimits& limits = {});

  // For code that knows where its junk lies. `name_length` is that of a name before its last dot.
  // Adds what matches the mask, which is in the system's syntax, and enters only the folders among
  // that. False when the folder is covered or the search finds nothing.
  bool EnumFolder(std::wstring_view folder, std::wstring_view mask,
                  std::optional<size_t> name_length = {});
  void EnumSingleFile(std::wstring_view folder, std::wstring_view name,
                      std::optional<size_t> name_length = {});

 private:
  // Whether such a walk is the business of another part of the scan.
  virtual bool IsCovered(std::wstring_view /*folder*/, std::wstring_view /*mask*/) const {
    return false;
  }
  bool WalkByMask(const std::wstring& prefix, std::wstring_view mask,
                  std::optional<size_t> name_length);

  ZTrashSoftScanConfig config_;
  IZScannerCallback& callback_;
  std::unique_ptr<ZJunkSweepResultBase> result_;
  std::set<uint32_t> excluded_sub_ids_;
  std::optional<uint32_t> current_rule_id_;
  uint32_t current_sub_id_ = 0;
};

}  // namespace zjunksweep

#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "EnumDisk/ntfs_volume.h"
#include "EnumDisk/rule_set.h"
#include "core/files/trash_tally.h"

namespace zjunksweep {

struct DriveSpace {
  uint64_t total_bytes = 0;
  uint64_t free_bytes = 0;
};

// A drive is given by its root, such as "C:\". Totals cover the files whose names matched, whether
// or not they met their rules' further conditions.
class ZNtfsDiskEnumerCallback {
 public:
  virtual void OnEnumBegin() = 0;
  virtual void OnEnumEnd(TrashTally totals) = 0;
  virtual void OnDriveBegin(const std::wstring& drive, DriveSpace space) = 0;
  virtual void OnDriveEnd(const std::wstring& drive, TrashTally totals) = 0;
  virtual void OnResultListBegin(const std::wstring& drive, RuleKind kind) = 0;
  virtual void OnResultListEnd(const std::wstring& drive, RuleKind kind, TrashTally totals) = 0;
  virtual void OnFileFound(NameMatch match, const std::wstring& path, uint64_t size) = 0;

 protected:
  ~ZNtfsDiskEnumerCallback() = default;
};

// Matches the name of every file on the fixed NTFS drives, in one pass over each drive's file
// table. Keeps only the folders and the files that matched, and only while their drive is in hand.
class ZNtfsDiskEnumer {
 public:
  // `stop` may be set from any thread.
  ZNtfsDiskEnumer(DiskEnumRuleSet& rules, ZNtfsDiskEnumerCallback& callback,
                  const std::atomic<bool>& stop)
      : rules_(rules), callback_(callback), stop_(stop) {}

  // Adds the present drives to those that it has seen before.
  void EnumNtfsDrives();
  void ScanAllDrives();

 private:
  struct DriveRecords;

  TrashTally ScanDrive(const std::wstring& drive, DriveSpace space);
  TrashTally EnumDriverFiles(const std::wstring& drive, NtfsVolume& volume);
  std::optional<DriveRecords> ReadDriveRecords(NtfsVolume& volume) const;
  TrashTally GetScanResults(const std::wstring& drive, const DriveRecords& records);
  TrashTally BuildResultList(const std::wstring& drive, const DriveRecords& records, RuleKind kind);

  DiskEnumRuleSet& rules_;
  ZNtfsDiskEnumerCallback& callback_;
  const std::atomic<bool>& stop_;
  std::set<std::wstring> drives_;
  HitPlaces hit_places_;
};

}  // namespace zjunksweep

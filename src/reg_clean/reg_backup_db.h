#pragma once

#include "core/platform/win32.h"

#include <optional>
#include <string>
#include <vector>

#include "core/threads/critical_section.h"
#include "reg_clean/reg_backup_tables.h"
#include "reg_clean/reg_clean_record.h"

namespace zjunksweep {

enum class RegCleanOutcome {
  kRemoved,
  // The item cannot be backed up, or its routine failed.
  kItemFailed,
  // No run is open, or the database did not take the backup. The item was not touched.
  kBackupFailed,
};

// The database from which cleans are undone. All that is removed between `Open` and `Close` is one
// run. It is listed from its first item on, so a process that dies meanwhile loses nothing. Any
// number of threads and processes may use the file at once.
class RegBackupDb {
 public:
  RegBackupDb();

  // True also when a run is open already. A damaged file is left as it is.
  bool Open();
  // False when no run was open.
  bool Close();

  // Calls the routine once all that it removes is committed to the open run.
  RegCleanOutcome CleanItem(const RegScanLocation& location, RegCleanRoutine routine);

  // Newest first. Nothing when the file is damaged or cannot be read.
  std::optional<std::vector<RegBackupSet>> ListSets() const;
  // Writes back every row that it can, and deletes the run when that was all of them.
  bool RestoreSet(const std::wstring& run_id) const;

 private:
  struct Run {
    RegBackupTables tables;
    SYSTEMTIME opened;
    // Empty until the first item is committed.
    std::wstring id;
    // Numbers the items of the run.
    int64_t item_count = 0;
  };

  // Commits rows of the item `item`, which counts in the run once `is_listed`.
  bool BackupItem(const RegBackupRows& rows, const RegKeyAccessRows& access_rows, int64_t item,
                  bool& is_listed);
  // Takes back the latest `BackupItem` and all access lists of the item, within the caller's
  // transaction.
  bool RemoveItem(const RegBackupRows& rows, int64_t item) const;

  std::wstring path_;
  CriticalSection run_lock_;
  std::optional<Run> run_;
};

RegBackupDb& GetRegBackupDb();

}  // namespace zjunksweep

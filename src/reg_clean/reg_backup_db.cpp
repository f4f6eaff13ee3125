#include "reg_clean/reg_backup_db.h"

#include <utility>

#include "core/files/file_status.h"
#include "core/platform/clock.h"
#include "core/platform/host_paths.h"
#include "core/platform/wow64.h"
#include "reg_clean/clean_routines.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kRunIdFormat[] = L"%u%02u%02u%02u%02u%02u";
constexpr wchar_t kTimeTextFormat[] = L"%u年%02u月%02u日 %02u:%02u:%02u";

std::wstring FormatTime(const wchar_t* format, const SYSTEMTIME& time) {
  constexpr size_t kLongestText = 64;
  wchar_t text[kLongestText];
  wsprintfW(text, format, time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute,
            time.wSecond);
  return text;
}

std::wstring NowText() { return FormatTime(kTimeTextFormat, LocalNow()); }

// That of the first second from `time` on which no other run has.
std::optional<std::wstring> FindFreeRunId(const RegBackupTables& tables, SYSTEMTIME time) {
  FILETIME file_time;
  if (!SystemTimeToFileTime(&time, &file_time)) return std::nullopt;
  for (int64_t seconds = TicksToSeconds(ToTicks(file_time));; ++seconds) {
    file_time = SecondsToFileTime(seconds);
    if (!FileTimeToSystemTime(&file_time, &time)) return std::nullopt;
    std::wstring id = FormatTime(kRunIdFormat, time);
    const std::optional<bool> is_taken = tables.IsRunIdTaken(id);
    if (!is_taken) return std::nullopt;
    if (!*is_taken) return id;
  }
}

}  // namespace

RegBackupDb::RegBackupDb() : path_(DataFilePath(IsWow64() ? L"regbackup64.db" : L"regbackup.db")) {}

bool RegBackupDb::Open() {
  const ScopedLock lock(run_lock_);
  if (run_) return true;
  auto tables = RegBackupTables::Open(path_);
  if (!tables || !tables->Create()) return false;
  run_ = Run{std::move(*tables), LocalNow()};
  return true;
}

bool RegBackupDb::Close() {
  const ScopedLock lock(run_lock_);
  const std::optional<Run> run = std::exchange(run_, std::nullopt);
  if (!run) return false;
  if (!run->id.empty()) {
    SqliteTransaction transaction = run->tables.Lock();
    if (transaction && run->tables.UpdateHead(run->id, 0, NowText())) transaction.Commit();
  }
  return true;
}

RegCleanOutcome RegBackupDb::CleanItem(const RegScanLocation& location, RegCleanRoutine routine) {
  const ScopedLock lock(run_lock_);
  if (!run_) return RegCleanOutcome::kBackupFailed;
  const int64_t item = ++run_->item_count;
  bool is_listed = false;
  // A take-over of a tree that denies reading must not begin before the run holds what it
  // replaces: a host that dies meanwhile would leave the tree taken over.
  const auto keep = [&](const RegKeyAccessRow& row) {
    return BackupItem({}, {row}, item, is_listed);
  };
  // The routine tells, since an empty value name is also that of a key's unnamed value.
  const bool is_value = routine == CleanValue;
  // What is backed up, checked and removed is this one key, whatever its path leads to meanwhile.
  const RegKey key = OpenItemKey(location, routine);
  RegKeyAccessRows access_rows;
  const auto rows =
      is_value ? ReadValueRows(location, key) : ReadKeyTreeRows(location, key, &access_rows, keep);
  if (!rows) {
    if (is_listed) {
      SqliteTransaction transaction = run_->tables.Lock();
      if (transaction && RemoveItem({}, item)) transaction.Commit();
    }
    return RegCleanOutcome::kItemFailed;
  }
  if (!BackupItem(*rows, access_rows, item, is_listed)) return RegCleanOutcome::kBackupFailed;

  // A restorer that ran between the backup and the removal would delete the item's only copy.
  SqliteTransaction transaction = run_->tables.Lock();
  if (!transaction || !run_->tables.IsListed(run_->id)) return RegCleanOutcome::kBackupFailed;
  if (routine(location, key) == ERROR_SUCCESS) return RegCleanOutcome::kRemoved;

  const bool is_whole = is_value || ReadKeyTreeRows(location, key) == rows;
  if (is_whole && RemoveItem(*rows, item)) transaction.Commit();
  return RegCleanOutcome::kItemFailed;
}

bool RegBackupDb::BackupItem(const RegBackupRows& rows, const RegKeyAccessRows& access_rows,
                             int64_t item, bool& is_listed) {
  const RegBackupTables& tables = run_->tables;
  SqliteTransaction transaction = tables.Lock();
  if (!transaction) return false;
  // Only a listed run holds its id against other processes.
  const auto id = !run_->id.empty() && tables.IsListed(run_->id)
                      ? run_->id
                      : FindFreeRunId(tables, run_->opened);
  // The rows go last, for `RemoveItem` finds them as the last that the connection added.
  if (!id || !tables.UpdateHead(*id, is_listed ? 0 : 1, NowText()) ||
      !tables.AddAccessRows(*id, item, access_rows) || !tables.AddRows(*id, item, rows) ||
      !transaction.Commit()) {
    return false;
  }
  run_->id = *id;
  is_listed = true;
  return true;
}

bool RegBackupDb::RemoveItem(const RegBackupRows& rows, int64_t item) const {
  return run_->tables.DeleteLastRows(run_->id, rows.size()) &&
         run_->tables.DeleteAccessRows(run_->id, item) &&
         run_->tables.DeleteRealNames(run_->id, item) &&
         run_->tables.UpdateHead(run_->id, -1, NowText());
}

std::optional<std::vector<RegBackupSet>> RegBackupDb::ListSets() const {
  if (IsPathMissing(path_)) return std::vector<RegBackupSet>();
  const auto tables = RegBackupTables::Open(path_);
  return tables ? tables->ListSets() : std::nullopt;
}

bool RegBackupDb::RestoreSet(const std::wstring& run_id) const {
  const auto tables = RegBackupTables::Open(path_);
  if (!tables) return false;
  // One transaction, or rows that a running clean adds meanwhile would be deleted unread.
  SqliteTransaction transaction = tables->Lock();
  if (!transaction) return false;
  // The access lists go last, as some let nobody write values.
  const bool values_written = tables->ForEachRow(run_id, WriteRowBack);
  const bool lists_written = tables->ForEachAccessRow(run_id, WriteAccessRowBack);
  return values_written && lists_written && tables->DeleteSet(run_id) && transaction.Commit();
}

RegBackupDb& GetRegBackupDb() {
  static RegBackupDb database;
  return database;
}

}  // namespace zjunksweep

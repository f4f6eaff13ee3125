// The tables of the backup database: `datainfo` holds the rows of all runs, and `headinfo` one line
// for each run. `keysecurity` holds the access lists of the keys, and `keyname` the real name of
// each key that has rows; each is read where it exists, and those who know only the first two read
// and restore a run without them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/sqlite.h"
#include "reg_clean/reg_backup_rows.h"

namespace zjunksweep {

// One run, as its head row describes it.
struct RegBackupSet {
  std::wstring run_id;
  uint32_t item_count = 0;
  std::wstring time_text;
};

// One connection. What must happen whole belongs in a `Lock`.
class RegBackupTables {
 public:
  // Creates the file when it is missing. Nothing when it cannot be opened or is damaged.
  static std::optional<RegBackupTables> Open(const std::wstring& path);

  // A transaction, which keeps every other writer out. Waits some seconds for one that is in.
  SqliteTransaction Lock() const { return SqliteTransaction(database_); }

  bool Create() const;

  // Newest first; empty also when there are no tables yet.
  std::optional<std::vector<RegBackupSet>> ListSets() const;
  // Whether either table has the id.
  std::optional<bool> IsRunIdTaken(const std::wstring& run_id) const;
  bool IsListed(const std::wstring& run_id) const;

  // Adds to the run's item count and sets its time. A run is listed while its count is above 0.
  bool UpdateHead(const std::wstring& run_id, int count_change,
                  const std::wstring& time_text) const;

  // `item` tells the run's items apart.
  bool AddRows(const std::wstring& run_id, int64_t item, const RegBackupRows& rows) const;
  // `item` tells the run's items apart.
  bool AddAccessRows(const std::wstring& run_id, int64_t item, const RegKeyAccessRows& rows) const;
  bool DeleteAccessRows(const std::wstring& run_id, int64_t item) const;
  bool DeleteRealNames(const std::wstring& run_id, int64_t item) const;
  // Those of an `AddRows` that was the last to add anything through this connection.
  bool DeleteLastRows(const std::wstring& run_id, size_t count) const;
  // Visits every sound row in the order of adding, with its real name when the file has one. False
  // when one is not sound or `visit` says so.
  bool ForEachRow(const std::wstring& run_id, bool (*visit)(const RegBackupRow& row)) const;
  bool ForEachAccessRow(const std::wstring& run_id,
                        bool (*visit)(const RegKeyAccessRow& row)) const;

  bool DeleteSet(const std::wstring& run_id) const;

 private:
  explicit RegBackupTables(const std::wstring& path);

  // With the run's id bound to its first parameter.
  SqliteStatement PrepareFor(const std::wstring& run_id, const char* sql) const;
  bool HasTable(const char* name) const;
  // The rows' real names, by `RealNameKey`.
  std::map<std::wstring, std::wstring> ReadRealNames(const std::wstring& run_id) const;
  bool AddRealName(const std::string& run_id, int64_t item, HKEY root, const std::wstring& key_path,
                   RegView view, const std::wstring& real_name) const;

  SqliteDatabase database_;
};

}  // namespace zjunksweep

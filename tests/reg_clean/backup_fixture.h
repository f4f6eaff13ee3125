#pragma once

#include <initializer_list>

#include "core/formats/sqlite.h"
#include "reg_clean/clean_routines.h"
#include "reg_clean/reg_backup_db.h"
#include "support/library.h"
#include "support/reg_backup.h"
#include "support/test.h"

namespace zjunksweep {

// The routine on the key that it would be given, without a backup.
inline LSTATUS CleanItemAlone(const RegScanLocation& location, RegCleanRoutine routine) {
  return routine(location, OpenItemKey(location, routine));
}

// Cleans with the code that is linked into the test, and restores through the built DLL.
struct BackupFixture {
  using enum RegCleanOutcome;

  RegBackupSummary Summary() const { return RegBackupSummary(*restorer); }

  // One run, which removes these values of the key.
  void CleanValues(std::initializer_list<const wchar_t*> names) {
    REQUIRE(backup.Open());
    for (const wchar_t* name : names)
      CHECK(backup.CleanItem(place.Value(name), CleanValue) == kRemoved);
    CHECK(backup.Close());
  }

  // The first column of every row.
  static Texts Query(const std::string& sql) {
    const SqliteDatabase database(RegBackupPath(), SqliteDatabase::Mode::kCreate);
    SqliteStatement query = database.Prepare(sql);
    REQUIRE(query);
    Texts rows;
    while (query.Next() == SqliteStatement::Step::kRow)
      rows.push_back(Utf8ToWide(query.ColumnBytes(0).value_or("NULL")));
    return rows;
  }

  const RegScanLocation place{.root = HKEY_CURRENT_USER, .key_path = L"Software\\JunkSweepTest\\"};
  const TestKey key{place.root, place.key_path};
  RegBackupDb backup;
  const Library library;
  const UniqueRef<IZCleanRegBackup> restorer = library.Create<IZCleanRegBackup>();
};

}  // namespace zjunksweep

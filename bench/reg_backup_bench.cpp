/*
 * Checks that cleaning a registry key with many values costs the backup database at most one
 * transaction, by reading SQLite's change counter from the file before and after the clean.
 */
#include <string>

#include "bench.h"
#include "reg_clean/clean_routines.h"
#include "reg_clean/reg_backup_db.h"
#include "support/files.h"
#include "support/reg_backup.h"
#include "support/registry.h"

namespace zjunksweep {
namespace {

// SQLite counts the transactions that changed a file in its header. This is the lowest byte.
uint8_t ReadTransactionCount() {
  // The counter is four bytes, big-endian, at offset 24, so its lowest byte is at 27.
  constexpr size_t kOffset = 27;
  return ReadBytes(RegBackupPath()).at(kOffset);
}

void MeasureBackup() {
  const RegScanLocation item{.root = HKEY_CURRENT_USER, .key_path = L"Software\\JunkSweepTest\\"};
  const TestKey key(item.root, item.key_path);
  for (uint32_t index = 0; index < 5'000; ++index)
    key.Set(std::to_wstring(index / 100), std::to_wstring(index), DwordValue(index));

  RegBackupDb backup;
  Require(backup.Open(), L"Open");
  // Read after Open, so transactions made while opening are not counted.
  const uint8_t before = ReadTransactionCount();
  Require(backup.CleanItem(item, CleanKey) == RegCleanOutcome::kRemoved, L"CleanItem");
  ReportAmount("backup of a key with 5,000 values", ReadTransactionCount() - before, "transactions",
               1);
}

const Benchmark kBackup("reg_backup", MeasureBackup);

}  // namespace

}  // namespace zjunksweep

/*
 * Answers summary and restore requests from the shared backup database and reduces each result to
 * S_OK or E_FAIL. Each request lists the runs afresh and relies on their order, newest first.
 */
#include "reg_clean/reg_backup_restorer.h"

#include <algorithm>

#include "reg_clean/reg_backup_db.h"

namespace zjunksweep {
namespace {

bool CopyText(const std::wstring& text, wchar_t* buffer, uint32_t buffer_length) {
  // The terminator needs room too: a time text of 20 characters fails with a buffer length of 20
  // and fits with 21.
  if (text.size() >= buffer_length) return false;
  std::copy_n(text.c_str(), text.size() + 1, buffer);
  return true;
}

}  // namespace

HRESULT ZCleanRegBackup::GetSummary(uint32_t* newest_count, wchar_t* newest_time,
                                    uint32_t* total_count, wchar_t* oldest_time,
                                    uint32_t buffer_length) {
  if (newest_count == nullptr || newest_time == nullptr || total_count == nullptr ||
      oldest_time == nullptr) {
    return E_FAIL;
  }
  *newest_count = 0;
  *total_count = 0;
  return GuardEdge(E_FAIL, [&] {
    const auto sets = GetRegBackupDb().ListSets();
    if (!sets) return E_FAIL;
    // Without runs both counts stay 0 and the time buffers are not written.
    if (sets->empty()) return S_OK;
    if (!CopyText(sets->front().time_text, newest_time, buffer_length) ||
        !CopyText(sets->back().time_text, oldest_time, buffer_length)) {
      return E_FAIL;
    }
    *newest_count = sets->front().item_count;
    for (const RegBackupSet& set : *sets) *total_count += set.item_count;
    return S_OK;
  });
}

HRESULT ZCleanRegBackup::RestoreNewest() {
  return GuardEdge(E_FAIL, [] {
    const RegBackupDb& database = GetRegBackupDb();
    const auto sets = database.ListSets();
    return sets && !sets->empty() && database.RestoreSet(sets->front().run_id) ? S_OK : E_FAIL;
  });
}

HRESULT ZCleanRegBackup::RestoreAll() {
  return GuardEdge(E_FAIL, [] {
    const RegBackupDb& database = GetRegBackupDb();
    const auto sets = database.ListSets();
    if (!sets) return E_FAIL;
    bool all_restored = true;
    // `&=` still restores the remaining runs after one has failed. Older runs are written later,
    // so a value that several runs hold ends as the oldest one had it. An empty list gives S_OK
    // here, but E_FAIL in `RestoreNewest`.
    for (const RegBackupSet& set : *sets) all_restored &= database.RestoreSet(set.run_id);
    return all_restored ? S_OK : E_FAIL;
  });
}

}  // namespace zjunksweep

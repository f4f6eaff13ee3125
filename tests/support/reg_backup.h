// The registry's backups, as a host sees them.
#pragma once

#include <cstdint>
#include <string>

#include "core/platform/host_paths.h"
#include "core/platform/wow64.h"
#include "support/fixture.h"
#include "zjunksweep/clean_reg_backup.h"

namespace zjunksweep {

// The file's name depends on `IsWow64`, so the same test finds a different database depending on
// how the process runs.
inline std::wstring RegBackupPath() {
  return DataFilePath(IsWow64() ? L"regbackup64.db" : L"regbackup.db");
}

struct RegBackupSummary {
  explicit RegBackupSummary(IZCleanRegBackup& restorer) {
    // The one length passed here holds for both time buffers, so they must stay equally long. The
    // members' initialisers have already run, so they cannot wipe the results.
    Require(
        restorer.GetSummary(&newest_count, newest_time, &total_count, oldest_time, kLength) == S_OK,
        L"GetSummary");
  }

  static constexpr uint32_t kLength = 21;
  uint32_t newest_count = 0;
  uint32_t total_count = 0;
  wchar_t newest_time[kLength] = {};
  wchar_t oldest_time[kLength] = {};
};

}  // namespace zjunksweep

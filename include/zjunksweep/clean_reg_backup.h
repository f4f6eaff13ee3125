// Undoes registry cleans. Every clean of the registry category is one run in the backup database.
#pragma once

#include "zjunksweep/abi.h"

namespace zjunksweep {

// Needs no initialisation and keeps no state: every slot reads the database anew. A damaged
// database gives E_FAIL and is left as it is.
class IZCleanRegBackup {
 public:
  static constexpr GUID kId = {
      0x4C57E8AE, 0x7CAA, 0x4DC6, {0x9A, 0x04, 0x27, 0x1D, 0x41, 0x28, 0x18, 0xF9}};

  // 0.
  virtual ULONG ZJS_CALL AddRef() = 0;
  // 1. Destroys the object at 0.
  virtual ULONG ZJS_CALL Release() = 0;
  // 2. The number of items in the newest run and in all runs, and the local times of the newest and
  // the oldest run. Each buffer holds `buffer_length` characters; 21 are enough. Without a run both
  // counts are 0 and the buffers are untouched. E_FAIL for a null pointer or too short a buffer.
  virtual HRESULT ZJS_CALL GetSummary(uint32_t* newest_count, wchar_t* newest_time,
                                      uint32_t* total_count, wchar_t* oldest_time,
                                      uint32_t buffer_length) = 0;
  // 3. Writes the newest run back and deletes it. E_FAIL when there is none, and when some of it
  // could not be written; the run is then kept.
  virtual HRESULT ZJS_CALL RestoreNewest() = 0;
  // 4. The same for every run, newest first. S_OK when there is none.
  virtual HRESULT ZJS_CALL RestoreAll() = 0;

 protected:
  ~IZCleanRegBackup() = default;
};

}  // namespace zjunksweep

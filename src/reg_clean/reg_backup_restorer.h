/*
 * Offers the backup database as a reference-counted object whose requests answer with an HRESULT.
 */
#pragma once

#include "core/platform/dll_edge.h"
#include "zjunksweep/clean_reg_backup.h"

namespace zjunksweep {

class ZCleanRegBackup final : public IZCleanRegBackup {
 public:
  ULONG ZJS_CALL AddRef() override { return references_.Increment(); }
  ULONG ZJS_CALL Release() override { return references_.Release(this); }
  HRESULT ZJS_CALL GetSummary(uint32_t* newest_count, wchar_t* newest_time, uint32_t* total_count,
                              wchar_t* oldest_time, uint32_t buffer_length) override;
  HRESULT ZJS_CALL RestoreNewest() override;
  HRESULT ZJS_CALL RestoreAll() override;

 private:
  // The object's only state of its own; all instances work on the one shared database.
  RefCount references_;
};

}  // namespace zjunksweep

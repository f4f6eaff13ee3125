#pragma once

#include "ResultObject/soft_item_result.h"

namespace zjunksweep {

// The contents of the recycle bins of all drives.
class ZRecycleBinSubItemResult final : public ZTrashSubItemResultBase {
 public:
  using ZTrashSubItemResultBase::ZTrashSubItemResultBase;

  bool Clean(CleanContext& context) override;
};

// Holds one summary entry, whose clean empties the bins, and what lies in them as entries that are
// marked cleaned. Its counts are those of the shell.
class ZRecycleBinScanResult final : public ZJunkSweepResultBase {
 private:
  TrashTally CountCleaned(const IZSubItemResult& entry) const override;
};

// Nothing when the shell cannot tell.
std::optional<TrashTally> QueryRecycleBins();

}  // namespace zjunksweep

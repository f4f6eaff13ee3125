#pragma once

#include "ResultObject/soft_item_result.h"

namespace zjunksweep {

// The files and folders of a rule-driven item.
class ZGeneraTrahScanResult final : public ZJunkSweepResultBase {
 private:
  // A file or folder is one entry however many rules name it.
  bool RefusesRepeats() const override { return true; }
  bool KeepsExclusions() const override { return false; }
};

}  // namespace zjunksweep

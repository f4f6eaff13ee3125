#pragma once

#include "ResultObject/soft_item_result.h"

namespace zjunksweep {

// The files and folders of a rule-driven item.
class ZGeneraTrahScanResult final : public ZJunkSweepResultBase {
 private:
  bool RefusesRepeats() const override { return remove_repeat(); }
  bool KeepsExclusions() const override { return false; }
};

}  // namespace zjunksweep

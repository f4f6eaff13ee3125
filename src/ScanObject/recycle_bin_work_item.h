/*
 * Scans the recycle bin with code of its own, after any rules of the item.
 */
#pragma once

#include "ScanObject/cpp_scan_work_item.h"

namespace zjunksweep {

class ZRecycleBinWorkItem final : public ZCommonCppScanWorkItem {
 public:
  using ZCommonCppScanWorkItem::ZCommonCppScanWorkItem;

 private:
  void ScanBuiltIn() override;
  void AddSummary();
};

}  // namespace zjunksweep

#pragma once

#include "ScanObject/xml_scan_work_item.h"

namespace zjunksweep {

// Scans an item by its rules, if it has any, and then with code of its own.
class ZCommonCppScanWorkItem : public ZCommonXmlScanWorkItem {
 public:
  using ZCommonXmlScanWorkItem::ZCommonXmlScanWorkItem;

  // The item's programs play no part.
  bool Scan() final;

 private:
  // Its entries have the rule id 0.
  virtual void ScanBuiltIn() = 0;
};

class ZRecycleBinWorkItem final : public ZCommonCppScanWorkItem {
 public:
  using ZCommonCppScanWorkItem::ZCommonCppScanWorkItem;

 private:
  void ScanBuiltIn() override;
  void AddSummary();
};

}  // namespace zjunksweep

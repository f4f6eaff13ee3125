#pragma once

#include <string_view>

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
  // By a rule for this very folder that has this mask or takes every name, even one that was
  // skipped.
  bool IsCovered(std::wstring_view folder, std::wstring_view mask) const final;
};

}  // namespace zjunksweep

/*
 * Runs the item's rules first and its own code after them, and tells the mask walk which pairs of
 * folder and mask a rule already covers.
 */
#include "ScanObject/cpp_scan_work_item.h"

#include <algorithm>

#include "core/files/path_text.h"
#include "core/text/letter_case.h"

namespace zjunksweep {

bool ZCommonCppScanWorkItem::Scan() {
  ScanRules();
  // Otherwise the built-in entries would carry the ids of the last rule.
  SetCurrent(0, 0);
  ScanBuiltIn();
  return true;
}

bool ZCommonCppScanWorkItem::IsCovered(std::wstring_view folder, std::wstring_view mask) const {
  const auto covers_mask = [&](std::wstring_view wildcard) {
    return wildcard == kEveryName || EqualsNoCase(wildcard, mask);
  };
  return std::ranges::any_of(config().rule_items, [&](const ZJunkSweepRuleItem& rule) {
    return EqualsNoCase(StripTrailingSeparators(rule.path), StripTrailingSeparators(folder)) &&
           std::ranges::any_of(rule.wildcard, covers_mask);
  });
}

}  // namespace zjunksweep

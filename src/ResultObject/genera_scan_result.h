#pragma once

#include <string_view>
#include <unordered_set>

#include "ResultObject/soft_item_result.h"
#include "core/text/letter_case.h"

namespace zjunksweep {

// The files and folders of a rule-driven item. An exclusion by rule id holds for one clean.
class ZGeneraTrahScanResult final : public ZJunkSweepResultBase {
 public:
  bool SelectSubItem(std::wstring_view path) override;
  TrashTally Clean(IZScannerCallback& callback) override;

 private:
  bool RefusesRepeats() const override { return remove_repeat(); }
  bool IsSpared(const IZSubItemResult& entry) const override;

  // Paths and not entries, since two rules may have found the same file. The entries own the texts.
  std::unordered_set<std::wstring_view, HashNoCase, EqualNoCase> marked_paths_;
};

}  // namespace zjunksweep

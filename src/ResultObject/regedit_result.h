#pragma once

#include <optional>
#include <utility>

#include "ResultObject/soft_item_result.h"
#include "reg_clean/reg_clean_record.h"

namespace zjunksweep {

// A registry value or key. It is removed only while a run of the backup database is open, and never
// without a record.
class ZRegeditSubItemResult final : public ZTrashSubItemResultBase {
 public:
  using ZTrashSubItemResultBase::ZTrashSubItemResultBase;

  void SetRecord(RegCleanRecord record) { record_ = std::move(record); }
  bool Clean(CleanContext& context) override;

 private:
  std::optional<RegCleanRecord> record_;
};

// The entries of an item of the registry category.
class ZRegeditScanResult final : public ZJunkSweepResultBase {
 private:
  bool KeepsExclusions() const override { return false; }
};

}  // namespace zjunksweep

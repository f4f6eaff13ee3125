#include "ResultObject/result_factory.h"

#include "ResultObject/genera_scan_result.h"
#include "ResultObject/genera_sub_item_result.h"
#include "ResultObject/recycle_bin_result.h"
#include "ResultObject/regedit_result.h"
#include "ResultObject/rogue_soft_result.h"
#include "zjunksweep/built_in_ids.h"

namespace zjunksweep {

std::unique_ptr<ZJunkSweepResultBase> CreateScanResult(uint32_t item_id, uint32_t category_id) {
  if (item_id == kRecycleBinItem) return std::make_unique<ZRecycleBinScanResult>();
  if (IsRogueSoftItem(item_id)) return std::make_unique<ZRogueSoftScanResult>();
  if (category_id == kRegistryCategory) return std::make_unique<ZRegeditScanResult>();
  return std::make_unique<ZGeneraTrahScanResult>();
}

std::unique_ptr<ZTrashSubItemResultBase> CreateSubItemResult(uint32_t item_id, uint32_t category_id,
                                                             EntryKind kind) {
  if (kind == EntryKind::kRecycleBinEntry)
    return std::make_unique<ZRecycleBinSubItemResult>(item_id, category_id, kind);
  if (category_id == kRegistryCategory)
    return std::make_unique<ZRegeditSubItemResult>(item_id, category_id, kind);
  return std::make_unique<ZGeneraSubItemResult>(item_id, category_id, kind);
}

}  // namespace zjunksweep

// Which classes hold an item's findings.
#pragma once

#include <cstdint>
#include <memory>

#include "ResultObject/soft_item_result.h"
#include "ResultObject/sub_item_result.h"

namespace zjunksweep {

std::unique_ptr<ZJunkSweepResultBase> CreateScanResult(uint32_t item_id, uint32_t category_id);

std::unique_ptr<ZTrashSubItemResultBase> CreateSubItemResult(uint32_t item_id, uint32_t category_id,
                                                             EntryKind kind);

}  // namespace zjunksweep

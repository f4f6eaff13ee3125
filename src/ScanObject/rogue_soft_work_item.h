#pragma once

#include <cstdint>
#include <string_view>

#include "ScanObject/work_item.h"

namespace zjunksweep {

// Lists the files of the rogue programs that the system-fixer module finds for an item. Only the
// module's task can be stopped; what it found until then is listed whole.
class ZRogueSoftScanWorkItem final : public ZJunkSweepWorkItemBase {
 public:
  using ZJunkSweepWorkItemBase::ZJunkSweepWorkItemBase;

  bool Scan() override;

 private:
  // The bytes of the files that it listed. Folder links are passed over.
  uint64_t RogueFolderWalk(std::wstring_view folder);
};

}  // namespace zjunksweep

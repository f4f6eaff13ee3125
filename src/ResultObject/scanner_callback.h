#pragma once

#include <cstdint>

#include "ResultObject/sub_item_result.h"
#include "core/files/link_owners.h"

namespace zjunksweep {

// How work items and scan results reach the engine. Each call may run the host's code.
class IZScannerCallback {
 public:
  virtual bool ShouldContinue() = 0;
  // The entry need only live during the call.
  virtual void OnFoundTrash(const IZSubItemResult& entry) = 0;
  virtual void OnSubItemCleaned(const IZSubItemResult& entry, bool cleaned) = 0;
  // A work item moves on to another rule.
  virtual void OnNotify(uint32_t item_id, uint32_t rule_id, uint32_t sub_id, uint32_t first_value,
                        uint32_t second_value) = 0;
  // What one scan has learnt of folder links; all its items share it.
  virtual LinkOwners& GetLinkOwners() = 0;

 protected:
  ~IZScannerCallback() = default;
};

}  // namespace zjunksweep

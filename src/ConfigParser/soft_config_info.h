#pragma once

#include <cstdint>
#include <set>

namespace zjunksweep {

// What the disk cache needs to know of the rule database. The owner outlives every user.
class ISoftConfigInfoMgr {
 public:
  // Empty when the item has no named sub-item.
  virtual std::set<uint32_t> GetSubIds(uint32_t soft_id) const = 0;

 protected:
  ~ISoftConfigInfoMgr() = default;
};

}  // namespace zjunksweep

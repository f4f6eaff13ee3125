#pragma once

#include <functional>
#include <set>

#include "reg_clean/reg_category.h"
#include "reg_clean/reg_clean_record.h"

namespace zjunksweep {

// Runs the registry scanners. For one thread at a time.
class CRegistryData {
 public:
  // Returns false to end the walk that found the record. An entry that two walks meet arrives
  // twice, and one whose cleaning failed today does not arrive.
  using FoundCallback = std::function<bool(const RegCleanRecord& record)>;
  // Returns true when the scan must stop.
  using StopCheck = std::function<bool()>;

  // False when the scan was stopped before every scanner of the category had run to its end.
  bool RunScanners(RegCategory category, FoundCallback on_found, StopCheck must_stop);
};

}  // namespace zjunksweep

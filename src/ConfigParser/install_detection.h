// Whether a program is installed, or has left something behind. What cannot be read is not there.
#pragma once

#include <cstdint>

#include "ConfigParser/mapping_values.h"
#include "ConfigParser/rule_database.h"

namespace zjunksweep {

// Each holds when every group of its list has an entry that is found on this machine, and reports
// the tests that were slow. `values` are those of the soft's own mappings.
bool IsSoftInstalled(const ZTrashSoftDetectInfo& soft, const MappingValues& values,
                     uint32_t soft_id);
bool HasSoftResidue(const ZTrashSoftDetectInfo& soft, const MappingValues& values,
                    uint32_t soft_id);

}  // namespace zjunksweep

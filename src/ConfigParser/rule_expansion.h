#pragma once

#include <span>
#include <vector>

#include "ConfigParser/mapping_values.h"
#include "ConfigParser/rule_database.h"

namespace zjunksweep {

// A copy of each rule for every place on this machine that its path names, in order. A copy has an
// empty path when that is not absolute, when it would sweep a drive's root, and when a mapping made
// it a special folder that the rule does not accept.
std::vector<ZJunkSweepRuleItem> ExpandRulePaths(std::span<const ZTrashDirRule> rules,
                                                const MappingValues& values);

}  // namespace zjunksweep

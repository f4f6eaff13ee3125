#pragma once

#include <span>

#include "ConfigParser/mapping_values.h"
#include "ConfigParser/rule_database.h"

namespace zjunksweep {

// Reads the values from other programs' files and from the registry, and changes none of the files.
// A mapping that cannot be read has no value. The name of a file may use the mappings before it.
MappingValues ResolveMappings(std::span<const ZTrashMappingItem> mappings);

}  // namespace zjunksweep

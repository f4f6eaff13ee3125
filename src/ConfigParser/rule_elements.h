// The leaves of the rule database's document. Nothing here fails: what is absent takes its default.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ConfigParser/rule_database.h"
#include "core/formats/xml.h"

namespace zjunksweep {

// An item, group or sub id, or a level.
uint32_t ReadId(const TiXmlElement& element, std::string_view attribute);

// Those in all "mapping" children of an item or an os block.
void ReadMappings(const TiXmlElement& parent, std::vector<ZTrashMappingItem>& mappings);

// Each child of the item with the name `list_name` is one group of entries.
void ReadInstall(const TiXmlElement& item, const char* list_name,
                 std::vector<ZTrashInstallItem>& entries);

ZTrashDirRule ReadDirRule(const TiXmlElement& dir);
// Nothing when it names no script.
std::optional<ZTrashDirRule> ReadScriptRule(const TiXmlElement& script);

}  // namespace zjunksweep

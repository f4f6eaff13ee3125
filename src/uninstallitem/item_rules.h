#pragma once

#include "core/formats/xml.h"
#include "uninstallitem/soft_record.h"

namespace zjunksweep {

// Adds the rules of an `item` element to those that the record has. Environment variables and
// pattern segments are expanded now, against the machine as it is.
void AppendItemRules(const TiXmlElement& item, SoftRecord& record);

}  // namespace zjunksweep

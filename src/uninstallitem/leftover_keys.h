#pragma once

#include <span>

#include "core/registry/reg_key.h"
#include "uninstallitem/file_tally.h"
#include "uninstallitem/soft_record.h"

namespace zjunksweep {

// Deletes the key trees and values that the rules name in `view`, with "{sid}" standing for the
// process's user. Every rule is tried; an entry that may still be there is added to `failed`.
void CleanReg(std::span<const KeyValueRule> rules, RegView view, FileTally& failed);

}  // namespace zjunksweep

#pragma once

#include <span>

#include "uninstallitem/soft_record.h"

namespace zjunksweep {

// Deletes the key trees and values that the rules name, with "{sid}" standing for the process's
// user. Every rule is tried, and a failure is only logged.
void CleanReg(std::span<const KeyValueRule> rules);

}  // namespace zjunksweep

// The routines that remove a registry item, without a backup: see reg_backup_db.h. A failure is
// logged, and noted for the usage report.
#pragma once

#include "core/platform/win32.h"

#include "reg_clean/reg_clean_record.h"

namespace zjunksweep {

// Below HKEY_CLASSES_ROOT each acts in the half in which the item was found, when that is known. In
// a user's hive each changes only what the user could change, and refuses the rest with
// ERROR_ACCESS_DENIED.

// A key or a value that is missing counts as done.
LSTATUS CleanValue(const RegScanLocation& location);

// Takes the key's tree over, unless it lies in a user's hive, and removes it. A key that is missing
// counts as done.
LSTATUS CleanKey(const RegScanLocation& location);

}  // namespace zjunksweep

// The routines that remove a registry item, without a backup: see reg_backup_db.h. A failure is
// logged, and noted for the usage report.
#pragma once

#include "core/platform/win32.h"

#include "core/registry/reg_key.h"
#include "reg_clean/reg_clean_record.h"

namespace zjunksweep {

// The key of an item, opened once for its backup, the check of the user's rights and its removal,
// with READ_CONTROL. When the item's real name is known, its path is followed below its own root
// as `OpenKeyToChange` does, and a key with another real name is refused with ERROR_ACCESS_DENIED;
// otherwise it is opened in the half of HKEY_CLASSES_ROOT in which it was found. A whole key is
// opened as itself when it is a link. A key that is gone from its real name gives
// ERROR_FILE_NOT_FOUND.
RegKey OpenItemKey(const RegScanLocation& location, RegCleanRoutine routine);

// Each acts on the key that `OpenItemKey` gave. In a user's hive each changes only what the user
// could change, and refuses the rest with ERROR_ACCESS_DENIED.

// A key or a value that is missing counts as done.
LSTATUS CleanValue(const RegScanLocation& location, const RegKey& key);

// Takes the key's tree over, unless it lies in a user's hive, and removes it. A key that is missing
// counts as done.
LSTATUS CleanKey(const RegScanLocation& location, const RegKey& key);

}  // namespace zjunksweep

// Removing keys and values. A key that is missing counts as done.
#pragma once

#include "core/platform/win32.h"

#include <string>

#include "core/registry/key_access.h"
#include "core/registry/reg_key.h"

namespace zjunksweep {

// Takes the tree over and removes it, the key included. A link in the tree, or the key when it is
// one, is removed as a link, and what it leads to stays. When the removal fails, every key that is
// still there keeps the access list that it had. A path that names the root itself is refused with
// ERROR_INVALID_PARAMETER. Both functions open the key as `OpenKeyToChange` does.
LSTATUS DeleteRegKeyTree(HKEY root, const std::wstring& path, RegView view,
                         TakeOver where = TakeOver::kAnywhere);

// The same for the tree of a key that is held open, as itself when it is a link.
LSTATUS DeleteHeldKeyTree(const RegKey& key, RegView view, TakeOver where);

// A value that is missing from a key that exists gives ERROR_FILE_NOT_FOUND.
LSTATUS DeleteRegValue(HKEY root, const std::wstring& path, const std::wstring& name, RegView view);
// The same in a key that is held open.
LSTATUS DeleteHeldValue(const RegKey& key, const std::wstring& name);

}  // namespace zjunksweep

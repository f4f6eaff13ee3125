// What the checks ask about a key. One that is denied exists, has subkeys and is not empty.
#pragma once

#include "core/platform/win32.h"

#include <string>

#include "core/registry/reg_key.h"
#include "reg_clean/reg_clean_record.h"

namespace zjunksweep {

RegKey OpenKeyForReading(const RegScanLocation& key);

bool KeyExists(HKEY root, const std::wstring& path, RegView view);
bool KeyHasSubkeys(const RegScanLocation& key);

// Whether the key exists with no subkeys, and no value other than the unnamed one.
bool IsKeyEmpty(const RegScanLocation& key);

// Whether the entry is an update or part of another product, or has information but never had an
// uninstall command.
bool IsUninstallEntryKept(const RegKey& key);

// Whether the key exists with no subkeys, and would not be kept as an uninstall entry.
bool IsEmptyRegKey(const RegScanLocation& key);

// Whether a command key holds what the shell runs in place of its default text: the installer's
// "command", which also repairs a missing file, or a handler's "DelegateExecute".
bool IsAdvertisedCommand(const RegScanLocation& key);

// Whether the class is registered in either view, by the machine or the user.
bool IsRegisteredClass(const std::wstring& class_id);

}  // namespace zjunksweep

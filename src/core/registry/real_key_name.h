// Where an opened key really lies, whatever links the path to it went through.
#pragma once

#include "core/platform/win32.h"

#include <optional>
#include <string>

#include "core/registry/reg_key.h"

namespace zjunksweep {

// In the kernel's form, such as "\REGISTRY\MACHINE\SOFTWARE\Foo". None when the system does not
// tell.
std::optional<std::wstring> GetRealKeyName(HKEY key);

// Whether the key lies in the hive of a user, or in that of a user's classes. True also when the
// system does not tell where it lies.
bool LiesInUsersHive(HKEY key);
// The same for a key's real name.
bool IsInUsersHive(std::wstring_view real_name);

// Opens a key that is to be changed. Where any program of the user may make links, a key whose real
// name lies outside the trees that its path names is refused with ERROR_ACCESS_DENIED: below
// HKEY_CURRENT_USER and HKEY_USERS the hives of the user named by the path (the user's own and that
// of the user's classes); below HKEY_CLASSES_ROOT, and in the machine's Software\Classes that it
// shows, the machine's classes and the current user's. Keys below other roots are opened as they
// are.
RegKey OpenKeyToChange(HKEY root, const std::wstring& path, REGSAM access, RegView view,
                       DWORD options = 0);

// Opens or creates a key as RegKey::Create does, after opening the deepest part of its path that
// exists as `OpenKeyToChange` does; so nothing is made or written through a link out of the
// trees that the path names.
RegKey CreateKeyToChange(HKEY root, const std::wstring& path, REGSAM access, RegView view);

}  // namespace zjunksweep

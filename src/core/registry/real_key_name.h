// Where an opened key really lies, whatever links the path to it went through.
#pragma once

#include "core/platform/win32.h"

#include <functional>
#include <optional>
#include <string>

#include "core/registry/reg_key.h"

namespace zjunksweep {

// In the kernel's form, such as "\REGISTRY\MACHINE\SOFTWARE\Foo". None when the system does not
// tell.
std::optional<std::wstring> GetRealKeyName(HKEY key);

// Whether two real names are one key's.
bool IsSameRealName(std::wstring_view a, std::wstring_view b);

// Whether the key still has this real name. False also when the system does not tell.
bool HasRealName(HKEY key, std::wstring_view real_name);

// Opens the key that the real name names, in no view but its own, and only while it lies there: a
// key that is reached through a link made since is refused with ERROR_ACCESS_DENIED. A name
// outside the machine's and the users' hives gives ERROR_INVALID_NAME.
RegKey OpenKeyByRealName(const std::wstring& real_name, REGSAM access);

// Told of a key below which another is to be made, opened with READ_CONTROL. False makes nothing.
using MayMakeBelow = std::function<bool(HKEY parent)>;

// The same, and makes the key when it is missing, with the keys above it that are missing too.
// Each key is made below one that has the real name of its place, and is kept only when it has
// its own.
RegKey CreateKeyByRealName(const std::wstring& real_name, REGSAM access,
                           const MayMakeBelow& may_make);

// Opens the key that `key` is, itself even when it is a link, anew with this access.
RegKey ReopenKey(HKEY key, REGSAM access);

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

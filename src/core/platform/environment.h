#pragma once

#include "core/platform/win32.h"

#include <string>
#include <string_view>

namespace zjunksweep {

// Replaces every %variable% that has a value. A text that cannot be expanded stays as it is.
std::wstring ExpandEnvironment(const std::wstring& text);

// Empty when the variable has no value.
std::wstring GetEnvironmentValue(const std::wstring& name);

// Each is empty when the system cannot tell. `csidl` names one of the shell's special folders.
std::wstring GetSystemFolder();
std::wstring GetWindowsFolder();
std::wstring GetShellFolder(int csidl);
// A folder that Windows XP does not know, also where it has not been made yet. Empty on XP.
std::wstring GetKnownFolder(const GUID& id);

// Replaces a leading %name% and the one character behind it by a folder and a backslash:
// "ravo_install" is the host's folder, any other name an environment variable. A name without a
// value stays.
std::wstring ExpandLeadingVariable(std::wstring_view path);

// The same for the rule database, where the whole path "%ravo_enum%" names nothing.
std::wstring ExpandPathVariable(std::wstring_view path);

}  // namespace zjunksweep

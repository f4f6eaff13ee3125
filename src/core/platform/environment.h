#pragma once

#include "core/platform/win32.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zjunksweep {

// Whose values the variables of a text take.
enum class VariableSource {
  // The process's environment, to which the user's own variables add and which they override. Only
  // the user's own texts are expanded with it.
  kProcess,
  // The machine's own, as the system, the known folders and the machine's hive give them.
  kMachine,
};

// Replaces every %variable% that has a value. A text that cannot be expanded stays as it is.
std::wstring ExpandEnvironment(const std::wstring& text,
                               VariableSource source = VariableSource::kProcess);

// Empty when the variable has no value.
std::wstring GetEnvironmentValue(const std::wstring& name);
// The machine's value of a variable: the Windows folder, the system drive, the program-files and
// common-files folders, the all-users and public profiles, and the variables of the machine's hive.
// Empty where the machine has none, as for the variables of a user.
std::wstring GetMachineValue(std::wstring_view name);

// Whether a %name% is left in an expanded text, whose meaning then cannot be known.
bool HoldsVariable(std::wstring_view text);

// Each is empty when the system cannot tell. `csidl` names one of the shell's special folders.
std::wstring GetSystemFolder();
// The machine's, also where a terminal server gives each user a Windows folder of their own.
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

// The folder that a path's leading %name% stands for, and what follows behind the one character
// after the name. Nothing when the path does not begin with a name that has a value.
struct LeadingVariable {
  std::wstring value;
  std::wstring_view rest;
  // The value is the user's text: the machine does not define the variable, or gives it another
  // value. The host's folder is not.
  bool is_users = false;
};
std::optional<LeadingVariable> FindLeadingVariable(std::wstring_view path);

// The values that the process environment gives the variables of a text where they are the user's
// text, judged as `FindLeadingVariable` judges the first one. A variable that only the machine
// defines gives an empty value here. Nothing when the text is the machine's.
std::vector<std::wstring> FindUsersValues(std::wstring_view text);

}  // namespace zjunksweep

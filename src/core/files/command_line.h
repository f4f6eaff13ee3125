// Finding the program in a command line.
#pragma once

#include <optional>
#include <string>

#include "core/platform/environment.h"

namespace zjunksweep {

// By the system's rules for quotes. Nothing for an empty command.
std::optional<std::wstring> GetFirstArgument(const std::wstring& command);

// The existing file that the command's first drive path names, with or without quotes, arguments,
// variables, which take their values from `source`, and its extension. For a rundll command that is
// the DLL, if it exists.
std::optional<std::wstring> GetFilePathFromCommandLine(const std::wstring& command,
                                                       VariableSource source);

}  // namespace zjunksweep

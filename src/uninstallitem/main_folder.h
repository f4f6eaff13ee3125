// Getting from a registry text to the folder in which a program was installed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/environment.h"
#include "core/registry/reg_key.h"
#include "uninstallitem/soft_record.h"

namespace zjunksweep {

// Nothing when the rule's value is missing, empty, no text, too short for its strip count or names
// no folder, or when the rule's root is not known.
std::optional<std::wstring> ReadMainFolder(const RegKeyRule& rule, RegView view);

// Expands the variables as a program of that view would, with the values of `source`.
std::wstring ExpandEnvironmentInView(const std::wstring& text, RegView view, VariableSource source);

// Cuts at the last separator `count` times. Nothing when there are fewer, or `count` is negative.
std::optional<std::wstring_view> CutTrailingPathElements(int32_t count, std::wstring_view text);

// The folder of the program that a command runs, without quotes or a trailing separator; for
// rundll32, the folder of the module that it loads. A text that names no program is taken as a
// folder already.
std::wstring GetExePathFromCommand(std::wstring_view command);

}  // namespace zjunksweep

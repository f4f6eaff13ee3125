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

// Nothing when the rule's value is missing, empty, no text or too short for its strip count.
std::optional<std::wstring> ReadMainFolder(const RegKeyRule& rule, RegView view);

// Expands the variables as a program of that view would, with the values of `source`.
std::wstring ExpandEnvironmentInView(const std::wstring& text, RegView view, VariableSource source);

// Cuts at the last backslash `count` times. Nothing when there are fewer, or `count` is negative.
std::optional<std::wstring_view> CutTrailingPathElements(int32_t count, std::wstring_view text);

// The folder of the program that a command runs, without quotes or a trailing backslash. A text
// that names no program is taken as a folder already.
std::wstring GetExePathFromCommand(std::wstring_view command);

}  // namespace zjunksweep

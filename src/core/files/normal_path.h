// The one spelling of a place, on which every safety test of a path is made.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zjunksweep {

// Resolves ".", "..", slashes, trailing dots and blanks, the "\\?\" prefix and short names, and
// drops the trailing backslash of anything but a root. A drive letter with its colon is that
// drive's root. Nothing for a path that is not absolute. The place need not exist.
std::optional<std::wstring> NormalizePath(std::wstring_view path);

// Whether a normalised path is the root of a drive or of a network share.
bool IsRootPath(std::wstring_view normal_path);

}  // namespace zjunksweep

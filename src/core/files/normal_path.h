// The one spelling of a place, on which every safety test of a path is made.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zjunksweep {

// The spelling in which the system's path calls and an open of each name inside the folder above
// mean the same entries, so that what a walk lists is what a clean opens: the system's full form of
// the path, which resolves ".", ".." and slashes and drops the trailing dot of each element and the
// trailing dots and blanks of the last, without the trailing backslash of anything but a root.
// Short names stay. Nothing for a path that is not full, that names a stream ("C:\a::$DATA"), or
// that keeps an element that the system would read as another, one that ends in a dot or a blank.
// A "\\?\" path, which the system takes as it stands, is taken only where it is already so spelt.
// A drive letter with its colon is that drive's root. The place need not exist.
std::optional<std::wstring> SpellAsSystem(std::wstring_view path);

// The same with short names resolved as far as the place exists: the spelling on which places
// are compared.
std::optional<std::wstring> NormalizePath(std::wstring_view path);

// Whether a normalised path is the root of a drive or of a network share.
bool IsRootPath(std::wstring_view normal_path);

}  // namespace zjunksweep

// Paths as texts; nothing here touches the disk. A separator is "\" or "/". A view that is returned
// points into the argument.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zjunksweep {

inline constexpr std::wstring_view kSeparators = L"\\/";

constexpr bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// 2 for a path that begins with a drive letter and its colon, otherwise 0.
size_t PathRootLength(std::wstring_view path);
// A drive with a separator behind it, or two leading separators. "C:" and "C:name" are not.
bool IsAbsolutePath(std::wstring_view path);

// Whether an element of the path is "..", which would lead out of the folder before it, also when
// dots or blanks follow.
bool HoldsParentElement(std::wstring_view path);

// Never goes below the root: "C:\" and "\" stay.
std::wstring_view StripTrailingSeparators(std::wstring_view path);
// The last element, whatever separators follow it: "b" for "C:\a\b\".
std::wstring_view PathFileName(std::wstring_view path);
// What stands behind the last separator: nothing for "C:\a\b\".
std::wstring_view GetFileNameOfPath(std::wstring_view path);
// The path less its last element, by the shell's rule: a drive's root keeps its backslash.
std::wstring GetParentFolder(std::wstring_view path);

// The folder "." adds nothing, and "C:" gets no separator.
std::wstring PathJoin(std::wstring_view folder, std::wstring_view name);
// Puts a backslash between the two unless the folder is empty or ends with one.
std::wstring AppendPathName(std::wstring_view folder, std::wstring_view name);

// Whether `path` is `folder` or lies inside it, by whole names between backslashes and without
// regard to case. Meant for normalised paths and the system's names of registry keys.
bool IsSameOrInside(std::wstring_view path, std::wstring_view folder);

}  // namespace zjunksweep

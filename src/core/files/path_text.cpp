/*
 * Takes paths apart and joins them as plain text. A drive letter with its colon counts as a root
 * of two characters, and the other functions measure from it where they must not cut into a drive.
 * GetParentFolder and the two joining functions build new strings; the views returned by the
 * others last only as long as the caller's text.
 */
#include "core/files/path_text.h"

#include "core/platform/win32.h"

#include <shlwapi.h>

#include <algorithm>

#include "core/text/ascii.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {

size_t PathRootLength(std::wstring_view path) {
  return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == L':' ? 2 : 0;
}

bool IsAbsolutePath(std::wstring_view path) {
  if (path.size() <= 2) return false;
  return PathRootLength(path) != 0 ? IsSeparator(path[2])
                                   : IsSeparator(path[0]) && IsSeparator(path[1]);
}

bool HoldsParentElement(std::wstring_view path) {
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find_first_of(kSeparators, start), path.size());
    // The system reads dots and blanks at the end of a name as nothing.
    const std::wstring_view element = path.substr(start, end - start);
    // ".. ." counts as a parent element, but "..a" is an ordinary name.
    if (element.starts_with(L"..") && element.find_first_not_of(L". ") == element.npos) return true;
    start = end + 1;
  }
  return false;
}

std::wstring_view StripTrailingSeparators(std::wstring_view path) {
  const size_t shortest = PathRootLength(path) + 1;
  const bool is_doubled_root = path.size() == shortest + 1 && IsSeparator(path[shortest - 1]);
  // "C:" with exactly two separators stays as it is, while with three it is cut down to "C:\".
  if (is_doubled_root) return path;
  while (path.size() > shortest && IsSeparator(path.back())) path.remove_suffix(1);
  return path;
}

std::wstring_view PathFileName(std::wstring_view path) {
  path = StripTrailingSeparators(TrimAtNul(path));
  path.remove_prefix(PathRootLength(path));
  const std::wstring_view name = GetFileNameOfPath(path);
  // For "C:\" only the separator is left behind the root, and it is returned in place of an empty
  // name.
  return name.empty() ? path : name;
}

std::wstring_view GetFileNameOfPath(std::wstring_view path) {
  // Without a separator the search gives npos, and adding 1 wraps it to 0, so the whole path is
  // the name.
  return path.substr(path.find_last_of(kSeparators) + 1);
}

std::wstring GetParentFolder(std::wstring_view path) {
  std::wstring parent(path);
  PathRemoveFileSpecW(parent.data());
  // The shell call shortens the text by writing a NUL into it, and the string's own size has to
  // follow.
  parent.resize(TrimAtNul(parent).size());
  return parent;
}

std::wstring PathJoin(std::wstring_view folder, std::wstring_view name) {
  name = TrimAtNul(name);
  if (folder == L".") return std::wstring(name);
  folder = StripTrailingSeparators(TrimAtNul(folder));
  const bool needs_separator =
      !name.empty() && folder.size() > PathRootLength(folder) && !IsSeparator(folder.back());
  return Concat(folder, needs_separator ? L"\\" : L"", name);
}

std::wstring AppendPathName(std::wstring_view folder, std::wstring_view name) {
  return Concat(folder, folder.empty() || folder.back() == L'\\' ? L"" : L"\\", name);
}

bool IsSameOrInside(std::wstring_view path, std::wstring_view folder) {
  // Equal sizes are tested before the index, which would otherwise lie past the end. "C:\ab" is
  // not inside "C:\a", since "b" stands where a backslash must.
  return StartsWithNoCase(path, folder) &&
         (path.size() == folder.size() || folder.ends_with(L'\\') || path[folder.size()] == L'\\');
}

}  // namespace zjunksweep

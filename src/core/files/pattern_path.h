// Paths in which a segment between "<" and ">" is a regular expression for a name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/folder_listing.h"
#include "core/text/regex.h"

namespace zjunksweep {

// Views into the path that was split.
struct PatternPathParts {
  std::wstring_view head;
  std::wstring_view pattern;
  std::wstring_view tail;
};

// Splits at the first "<" and the first ">" behind it.
std::optional<PatternPathParts> SplitPatternPath(std::wstring_view path);

// head + name + tail for every entry of the folder `head` in whose name the pattern is found, in
// listing order. A head that is not absolute has no entries.
std::vector<std::wstring> ExpandPatternParts(const PatternPathParts& parts, Regex::Case letter_case,
                                             FolderLinks links);

}  // namespace zjunksweep

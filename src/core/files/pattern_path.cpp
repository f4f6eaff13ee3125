/*
 * Splits a path around its bracketed pattern and lists one folder to build a path for each name
 * that matches.
 */
#include "core/files/pattern_path.h"

#include "core/files/path_text.h"
#include "core/text/strings.h"

namespace zjunksweep {

std::optional<PatternPathParts> SplitPatternPath(std::wstring_view path) {
  const auto at_open = SplitAtFirst(path, L'<');
  const auto at_close = at_open ? SplitAtFirst(at_open->after, L'>') : std::nullopt;
  if (!at_close) return std::nullopt;
  return PatternPathParts{at_open->before, at_close->before, at_close->after};
}

std::vector<std::wstring> ExpandPatternParts(const PatternPathParts& parts, Regex::Case letter_case,
                                             FolderLinks links) {
  std::vector<std::wstring> paths;
  if (!IsAbsolutePath(parts.head)) return paths;
  const Regex pattern(parts.pattern, letter_case);
  for (const FolderEntry& entry : FolderListing(Concat(parts.head, L"*.*"), links)) {
    // The head is joined as it stands, so it has to end with a separator. The tail is added
    // without a look at the disk, so a returned path may name nothing.
    if (pattern.Search(entry.name())) paths.push_back(Concat(parts.head, entry.name(), parts.tail));
  }
  return paths;
}

}  // namespace zjunksweep

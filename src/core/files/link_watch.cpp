#include "core/files/link_watch.h"

#include "core/files/folder_listing.h"
#include "core/files/path_text.h"
#include "core/text/strings.h"

namespace zjunksweep {

bool LinkWatch::AcceptLinksOf(std::wstring_view start, LinkOwners& owners) {
  if (!owners.FindForeignLink(start).empty()) return false;
  for (auto folder = TrimRight(start, kSeparators); !folder.empty(); folder = FolderAbove(folder)) {
    if (IsFolderLinkPath(folder)) accepted_links_.emplace(folder);
  }
  return true;
}

bool LinkWatch::IsNewLink(std::wstring_view folder) const {
  return IsFolderLinkPath(folder) && !accepted_links_.contains(folder);
}

bool IsFolderLinkPath(std::wstring_view path) {
  return IsFolderLink(GetFileAttributesW(std::wstring(StripTrailingSeparators(path)).c_str()));
}

std::wstring_view FolderAbove(std::wstring_view path) {
  path = TrimRight(path, kSeparators);
  path.remove_suffix(GetFileNameOfPath(path).size());
  path = TrimRight(path, kSeparators);
  return path.size() > PathRootLength(path) ? path : std::wstring_view();
}

}  // namespace zjunksweep

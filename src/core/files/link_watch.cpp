/*
 * Remembers the folder links that a scan passed on the way to its starting path. AcceptLinksOf
 * fills the map at the scan, going upward with FolderAbove. IsNewLink later only reads it, so a
 * link that was never accepted counts as new.
 */
#include "core/files/link_watch.h"

#include "core/files/folder_listing.h"
#include "core/files/path_text.h"
#include "core/text/strings.h"

namespace zjunksweep {

bool LinkWatch::AcceptLinksOf(std::wstring_view start, LinkOwners& owners) {
  if (!owners.FindForeignLink(start).empty()) return false;
  for (auto folder = TrimRight(start, kSeparators); !folder.empty(); folder = FolderAbove(folder)) {
    if (!IsFolderLinkPath(folder)) continue;
    // A link that was not the one judged, as one made since, leads the clean nowhere.
    if (const auto passed = owners.FindPassedLink(folder))
      accepted_links_.insert_or_assign(std::wstring(folder), *passed);
  }
  return true;
}

bool LinkWatch::IsNewLink(std::wstring_view folder, HANDLE held_link) const {
  if (!IsFolderLinkPath(folder)) return false;
  const auto accepted = accepted_links_.find(folder);
  // An identity that cannot be read compares unequal to the stored one, so such a link counts as
  // new too.
  return accepted == accepted_links_.end() ||
         GetLinkIdentity(held_link, std::wstring(folder)) != accepted->second;
}

bool IsFolderLinkPath(std::wstring_view path) {
  return IsFolderLink(GetFileAttributesW(std::wstring(StripTrailingSeparators(path)).c_str()));
}

std::wstring_view FolderAbove(std::wstring_view path) {
  path = TrimRight(path, kSeparators);
  path.remove_suffix(GetFileNameOfPath(path).size());
  path = TrimRight(path, kSeparators);
  // "C:\a\b" gives "C:\a"; "C:\a" leaves only "C:", which becomes empty and ends the callers'
  // loops.
  return path.size() > PathRootLength(path) ? path : std::wstring_view();
}

}  // namespace zjunksweep

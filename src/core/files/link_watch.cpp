#include "core/files/link_watch.h"

#include <vector>

#include "core/files/folder_listing.h"
#include "core/files/path_text.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// Empty when only a drive's root is left, which cannot be a link.
std::wstring_view FolderAbove(std::wstring_view path) {
  path = TrimRight(path, kSeparators);
  path.remove_suffix(GetFileNameOfPath(path).size());
  path = TrimRight(path, kSeparators);
  return path.size() > PathRootLength(path) ? path : std::wstring_view();
}

bool IsLink(std::wstring_view folder) {
  return IsFolderLink(GetFileAttributesW(std::wstring(folder).c_str()));
}

}  // namespace

void LinkWatch::AcceptLinksOf(std::wstring_view start) {
  for (auto folder = TrimRight(start, kSeparators); !folder.empty(); folder = FolderAbove(folder)) {
    if (IsLink(folder)) accepted_links_.emplace(folder);
  }
}

bool LinkWatch::IsBehindNewLink(std::wstring_view path) {
  std::vector<std::wstring_view> in_order;
  for (auto folder = FolderAbove(path); !folder.empty() && !checked_folders_.contains(folder);
       folder = FolderAbove(folder)) {
    if (IsLink(folder) && !accepted_links_.contains(folder)) return true;
    in_order.push_back(folder);
  }
  for (const std::wstring_view folder : in_order) checked_folders_.emplace(folder);
  return false;
}

}  // namespace zjunksweep

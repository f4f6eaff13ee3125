#include "core/files/dir_iterator.h"

#include <utility>

#include "core/files/path_text.h"

namespace zjunksweep {

DirIterator::DirIterator(std::wstring folder, bool recursive, int flags)
    : recursive_(recursive), flags_(flags) {
  if (!folder.empty()) pending_folders_.push_back(std::move(folder));
}

std::wstring DirIterator::Next() {
  while (ReadEntry()) {
    std::wstring path = PathJoin(folder_, entry_.name());
    if (entry_.is_folder() && recursive_ && !entry_.is_parent()) pending_folders_.push_back(path);
    if ((flags_ & (entry_.is_folder() ? kFolders : kFiles)) != 0) return path;
  }
  entry_ = {};
  return {};
}

bool DirIterator::ReadEntry() {
  while (!listing_ || listing_->begin() == listing_->end()) {
    if (pending_folders_.empty()) return false;
    folder_ = std::move(pending_folders_.back());
    pending_folders_.pop_back();
    listing_.emplace(PathJoin(folder_, L"*"), FolderLinks::kHidden,
                     (flags_ & kParents) != 0 ? ParentEntry::kListed : ParentEntry::kHidden);
  }
  entry_ = *listing_->begin();
  ++listing_->begin();
  return true;
}

uint64_t GetDirectorySize(const std::wstring& folder) {
  uint64_t size = 0;
  for (DirIterator files(folder, true, DirIterator::kFiles); !files.Next().empty();) {
    size += files.GetFindData().size();
  }
  return size;
}

}  // namespace zjunksweep

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/files/folder_listing.h"

namespace zjunksweep {

// Walks a tree without recursion: a folder's own entries first, then the folders found in it, the
// last one first. Folder links are neither entered nor returned.
class DirIterator {
 public:
  // With `kParents` each ".." counts as a folder too, but is never entered.
  enum Flags { kFiles = 1, kFolders = 2, kParents = 4 };

  DirIterator(std::wstring folder, bool recursive, int flags);
  DirIterator(const DirIterator&) = delete;
  DirIterator& operator=(const DirIterator&) = delete;

  // The full path of the next entry; empty at the end.
  std::wstring Next();
  std::wstring_view GetFileName() const { return entry_.name(); }
  const FolderEntry& GetFindData() const { return entry_; }

 private:
  bool ReadEntry();

  bool recursive_;
  int flags_;
  std::vector<std::wstring> pending_folders_;
  std::wstring folder_;
  std::optional<FolderListing> listing_;
  FolderEntry entry_{};
};

// The bytes in all files below the folder, not rounded to clusters.
uint64_t GetDirectorySize(const std::wstring& folder);

}  // namespace zjunksweep

// Gathering files and folders, before they become entries of a result.
#pragma once

#include "core/platform/win32.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ResultObject/scanner_callback.h"
#include "core/files/folder_listing.h"

namespace zjunksweep {

// What is kept of a directory entry, so that it need not be looked up again.
struct WalkHit {
  WalkHit(std::wstring_view folder, const FolderEntry& entry);

  // In whole clusters. A file that is listed as empty is opened, since its listing may lag.
  uint64_t MeasureSize() const;

  std::wstring path;
  uint64_t listed_size;
  FILETIME creation_time;
  bool is_folder;
};

// Whether the folder, with its backslash, and the entry's name make a path that names the entry.
bool CanBeNamed(std::wstring_view folder, const FolderEntry& entry);

struct WalkStatistics {
  // What is in a folder comes before the folder.
  std::vector<WalkHit> hits;
  // Of all that was met, hit or not.
  uint32_t file_count = 0;
  uint32_t folder_count = 0;
};

// `folder` ends with a backslash.
using EntryTest = std::function<bool(std::wstring_view folder, const FolderEntry& entry)>;

// Adds the entries that pass the test, from the folder and `depth` levels below it, until the
// callback says stop. A folder that is not absolute has none, and a negative depth walks nothing.
// Folder links are passed over, and so is whatever its own path would not name.
void WalkFolder(std::wstring_view folder, int32_t depth, const EntryTest& accepts,
                IZScannerCallback& callback, WalkStatistics& statistics);

// The same with no limit and no test.
void CollectAll(std::wstring_view folder, IZScannerCallback& callback, WalkStatistics& statistics);

}  // namespace zjunksweep

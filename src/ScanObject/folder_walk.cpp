/*
 * Walks a folder tree depth first and gathers the entries that a test accepts, along with counts
 * of all it met. The size on disk is not worked out during the walk but when a hit is asked for
 * it.
 */
#include "ScanObject/folder_walk.h"

#include <limits>

#include "core/files/file_status.h"
#include "core/files/path_text.h"
#include "core/files/size_on_disk.h"

namespace zjunksweep {

bool CanBeNamed(std::wstring_view folder, const FolderEntry& entry) {
  // MAX_PATH, 260, includes the closing null, so 259 characters still fit: a prefix of 250 takes a
  // name of 9 but not of 10.
  return folder.size() + entry.name().size() < MAX_PATH && !entry.is_misread();
}

WalkHit::WalkHit(std::wstring_view folder, const FolderEntry& entry)
    : path(AppendPathName(folder, entry.name())),
      listed_size(entry.size()),
      creation_time(entry.ftCreationTime),
      is_folder(entry.is_folder()) {}

uint64_t WalkHit::MeasureSize() const {
  const bool may_lag = listed_size == 0 && !is_folder;
  return GetSizeOnDisk(may_lag ? GetFileSizeByPath(path).value_or(0) : listed_size, path);
}

void WalkFolder(std::wstring_view folder, int32_t depth, const EntryTest& accepts,
                IZScannerCallback& callback, WalkStatistics& statistics) {
  const std::wstring prefix = AppendPathName(folder, L"");
  // Depth 0 still lists the folder itself; its subfolders are then called with -1 and end here.
  if (depth < 0 || !IsAbsolutePath(prefix)) return;
  for (const FolderEntry& entry : FolderListing::Of(prefix)) {
    if (!callback.ShouldContinue()) return;
    if (!CanBeNamed(prefix, entry)) continue;
    ++(entry.is_folder() ? statistics.folder_count : statistics.file_count);
    // The walk goes down even into a folder that the test will refuse, since its contents may
    // pass.
    if (entry.is_folder())
      WalkFolder(AppendPathName(prefix, entry.name()), depth - 1, accepts, callback, statistics);
    if (accepts(prefix, entry)) statistics.hits.emplace_back(prefix, entry);
  }
}

void CollectAll(std::wstring_view folder, IZScannerCallback& callback, WalkStatistics& statistics) {
  WalkFolder(
      folder, std::numeric_limits<int32_t>::max(),
      [](std::wstring_view, const FolderEntry&) { return true; }, callback, statistics);
}

}  // namespace zjunksweep

// Removing one file or one empty folder. After a failure the thread's last error tells why.
#pragma once

#include <string>

namespace zjunksweep {

// Also deletes a read-only file. A file that is missing is a failure.
bool DeleteFileForce(const std::wstring& path);

// Also removes a read-only folder. A folder that is missing or not empty is a failure.
bool RemoveDirectoryForce(const std::wstring& path);

// A file or an empty folder, with the shell as the last resort. What is missing counts as removed;
// a path of MAX_PATH characters or more is refused.
bool RemovePath(const std::wstring& path);

enum class FileFate {
  kPresent,
  // Its attributes cannot be read but its folder lists it, as for a file whose deletion is pending.
  kOnlyListed,
  kGone,
};

// What became of a file that could not be deleted. It is gone only when it is known to be missing:
// one whose status or listing is refused, or whose path is too long for the system to tell, counts
// as present.
FileFate GetFileFate(const std::wstring& path);

// Whether a file whose deletion failed with `error` is gone all the same. Logs what it finds.
bool DealWithSepcialFile(const std::wstring& path, unsigned long error);

}  // namespace zjunksweep

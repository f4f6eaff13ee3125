#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zjunksweep {

struct FileStatus {
  uint64_t size = 0;
  bool is_folder = false;
  // In the ticks of core/platform/clock.h.
  uint64_t last_write = 0;
  uint64_t last_access = 0;
  uint64_t creation = 0;
};

// Does not open the file, so it works on a locked one. Leaves the last error when it fails.
std::optional<FileStatus> GetFileStatus(const std::wstring& path);

bool PathExists(const std::wstring& path);
bool IsExistingFile(const std::wstring& path);
bool IsExistingFolder(const std::wstring& path);

// Whether a failure with this error says that something is there which we may not look at.
bool IsDeniedError(unsigned long error);
// Whether nothing is there, not even something that we may not look at. Leaves the last error.
bool IsPathMissing(const std::wstring& path);
// Whether the drive of this letter is a fixed or RAM drive of this machine, whose answers tell that
// a file is gone: an absent, removable or remote drive may bring the file back.
bool IsDriveThatTells(wchar_t letter);
// Stricter: whether the system says that nothing is there, on a fixed drive of this machine. A
// drive that is absent, removable, remote or not ready, a share, and any error but "not found",
// tell nothing.
bool IsPathKnownMissing(const std::wstring& path);

// Opens the file, by default without sharing, to learn a size that its directory entry may not
// show.
std::optional<uint64_t> GetFileSizeByPath(const std::wstring& path, unsigned long share_mode = 0);

}  // namespace zjunksweep

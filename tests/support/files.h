// Real files for tests. Whatever is created gets its parent folders too.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/unique_resource.h"
#include "support/import_hook.h"

namespace zjunksweep {

// A path below the test's empty working folder, or that folder itself.
std::wstring WorkPath(std::wstring_view relative_path = {});

// Each returns the path.
std::wstring MakeFolder(const std::wstring& path);
std::wstring MakeFile(const std::wstring& path, std::string_view bytes = "x");
// A rule-data container with this text.
std::wstring MakeContainer(const std::wstring& path, std::string_view text);
// A sealed data file with this payload.
std::wstring MakeSealedFile(const std::wstring& path, std::string_view payload);
// What Wine shows as a folder with the reparse-point attribute.
std::wstring MakeFolderLink(const std::wstring& path, const std::wstring& target);
// Puts a new link to another folder in the place of that one, as its owner may at any time.
void RepointFolderLink(const std::wstring& path, const std::wstring& target);
// Moves a folder to `away` and puts a link to `target` in its place, whatever handles to it are
// open: as its owner may make an empty folder a junction on Windows while others hold it.
void ExchangeHeldFolderForLink(const std::wstring& path, const std::wstring& away,
                               const std::wstring& target);

// One byte each, far more quickly than one by one. Keep the files of a folder together.
void MakeManyFiles(std::span<const std::wstring> paths);

// Empty when the file is missing.
std::string ReadBytes(const std::wstring& path);
std::vector<std::wstring> ReadLines(const std::wstring& path);
// Everything below a folder, as sorted relative paths.
std::vector<std::wstring> ListTree(const std::wstring& folder);

// Sets the last write and the last access; a negative age lies in the future.
void SetAgeInMinutes(const std::wstring& path, int64_t minutes);

// The file cannot be opened or deleted while the handle lives.
[[nodiscard]] UniqueHandle LockAgainstAll(const std::wstring& path);

// While this lives, the library's writes to files fail as on a full disk; those of the log, which
// write at a position, go on.
class FullDisk {
 public:
  explicit FullDisk(HMODULE library);

 private:
  ImportHook hook_;
};

// Locks the file as `LockAgainstAll` does, for a moment from now on, as a scanner of files or
// another program's replace may. The end waits for the release.
class BriefLock {
 public:
  BriefLock(const std::wstring& path, DWORD milliseconds);
  BriefLock(const BriefLock&) = delete;
  BriefLock& operator=(const BriefLock&) = delete;
  ~BriefLock();

  void Run();

 private:
  UniqueHandle lock_;
  DWORD milliseconds_;
  UniqueHandle thread_;
};

}  // namespace zjunksweep

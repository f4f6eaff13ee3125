#include "ResultObject/link_guard.h"

#include "core/platform/win32.h"

#include <utility>

#include "core/files/folder_listing.h"
#include "core/files/path_text.h"

namespace zjunksweep {
namespace {

// Without FILE_SHARE_DELETE, which keeps the folder and those above it in their places.
UniqueHandle HoldFolder(const std::wstring& path) {
  return UniqueHandle(CreateFileW(path.c_str(), FILE_LIST_DIRECTORY,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

}  // namespace

bool LinkGuard::IsBehindNewLink(std::wstring_view path) {
  path = StripTrailingSeparators(path);
  const std::wstring_view folder = path.substr(0, path.size() - GetFileNameOfPath(path).size());
  if (held_folder_ && folder == held_path_) return false;
  held_folder_.reset();
  held_path_ = folder;
  UniqueHandle opened = HoldFolder(held_path_);
  watch_.ForgetChecks();
  if (watch_.IsBehindNewLink(path)) return true;
  held_folder_ = std::move(opened);
  return false;
}

bool IsFolderLinkPath(std::wstring_view path) {
  return IsFolderLink(GetFileAttributesW(std::wstring(StripTrailingSeparators(path)).c_str()));
}

}  // namespace zjunksweep

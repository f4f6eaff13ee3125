#include "core/files/link_guard.h"

#include "core/platform/win32.h"

#include <ranges>
#include <utility>

#include "core/files/path_text.h"

namespace zjunksweep {
namespace {

// Without FILE_SHARE_DELETE, which keeps the folder in its place. Of a link it holds the link, and
// without FILE_SHARE_WRITE nobody can point it elsewhere meanwhile.
UniqueHandle HoldFolder(const std::wstring& path) {
  const DWORD share = IsFolderLinkPath(path) ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
  return UniqueHandle(CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, share, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                  nullptr));
}

bool IsAtOrBelow(std::wstring_view path, std::wstring_view folder) {
  return path == folder || (path.starts_with(folder) && IsSeparator(path[folder.size()]));
}

}  // namespace

bool LinkGuard::IsBehindNewLink(std::wstring_view path) {
  const std::wstring_view parent = FolderAbove(path);
  while (!held_.empty() && !IsAtOrBelow(parent, held_.back().path)) held_.pop_back();

  const size_t held_length = held_.empty() ? 0 : held_.back().path.size();
  std::vector<std::wstring_view> unchecked;
  for (auto folder = parent; folder.size() > held_length; folder = FolderAbove(folder))
    unchecked.push_back(folder);

  // From the top, and each held before it is looked at, so that no answer can go stale.
  for (const std::wstring_view folder : std::views::reverse(unchecked)) {
    HeldFolder entered{std::wstring(folder)};
    entered.handle = HoldFolder(entered.path);
    if (watch_.IsNewLink(folder, entered.handle.get())) return true;
    if (entered.handle) held_.push_back(std::move(entered));
  }
  return false;
}

}  // namespace zjunksweep

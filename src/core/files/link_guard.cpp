#include "core/files/link_guard.h"

#include <ranges>
#include <utility>

#include "core/files/path_text.h"
#include "core/files/removal.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

constexpr ACCESS_MASK kToHold = FILE_LIST_DIRECTORY | FILE_TRAVERSE;

// That of "C:" and of "\\?\C:"; 0 for a path that names no drive.
size_t DriveRootLength(std::wstring_view path) {
  constexpr std::wstring_view kLongPathPrefix = L"\\\\?\\";
  const size_t prefix = path.starts_with(kLongPathPrefix) ? kLongPathPrefix.size() : 0;
  return PathRootLength(path.substr(prefix)) != 0 ? prefix + PathRootLength(path.substr(prefix))
                                                  : 0;
}

// Without separators at its end.
std::wstring_view FolderOf(std::wstring_view path) {
  path.remove_suffix(GetFileNameOfPath(path).size());
  return TrimRight(path, kSeparators);
}

bool IsAtOrBelow(std::wstring_view path, std::wstring_view folder) {
  return path == folder || (path.starts_with(folder) && IsSeparator(path[folder.size()]));
}

FolderHold Refused() { return {FolderHold::Way::kUnheld, nullptr, GetLastError()}; }

}  // namespace

FolderHold LinkGuard::HoldFolderOf(std::wstring_view path) {
  const std::wstring_view own_path = TrimRight(path, kSeparators);
  FolderHold hold = HoldFolderAbove(own_path);
  hold.path = own_path;
  hold.name = GetFileNameOfPath(own_path);
  return hold;
}

FolderHold LinkGuard::HoldFolderAbove(std::wstring_view path) {
  const std::wstring_view parent = FolderOf(path);
  const size_t root_length = DriveRootLength(path);
  // "C:name" lies in the drive's current folder, which no walk from the root reaches.
  const bool is_full =
      root_length != 0 && path.size() > root_length && IsSeparator(path[root_length]);
  if (!is_full || parent.size() < root_length || GetFileNameOfPath(path).empty()) {
    return {FolderHold::Way::kUnheld, nullptr, ERROR_INVALID_NAME};
  }
  while (!held_.empty() && !IsAtOrBelow(parent, held_.back().path)) held_.pop_back();

  const size_t held_length = held_.empty() ? 0 : held_.back().path.size();
  std::vector<std::wstring_view> unentered;
  for (auto folder = parent; folder.size() > held_length && folder.size() >= root_length;
       folder = FolderOf(folder)) {
    unentered.push_back(folder);
  }
  // From the top, and each held before it is looked at, so that no answer can go stale.
  for (const std::wstring_view folder : std::views::reverse(unentered)) {
    if (const FolderHold entered = Enter(folder, root_length);
        entered.way != FolderHold::Way::kHeld) {
      return entered;
    }
  }
  return {FolderHold::Way::kHeld, held_.back().inside()};
}

FolderHold LinkGuard::Enter(std::wstring_view folder, size_t root_length) {
  HeldFolder entered{std::wstring(folder)};
  if (folder.size() == root_length) {
    // A drive's root can be neither a link nor moved.
    entered.own = UniqueHandle(CreateFileW(Concat(folder, L"\\").c_str(), kToHold,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entered.own) return Refused();
    held_.push_back(std::move(entered));
    return {FolderHold::Way::kHeld};
  }
  // Without FILE_SHARE_DELETE, which keeps the folder in its place. Of a link it holds the link,
  // and without FILE_SHARE_WRITE nobody can point it elsewhere meanwhile.
  const bool is_link = IsFolderLinkPath(folder);
  const DWORD share = is_link ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
  entered.own = OpenFolderEntry(held_.back().inside(), GetFileNameOfPath(folder), kToHold,
                                EntryShape::kFolder, share);
  if (!entered.own) {
    const DWORD error = GetLastError();
    const bool is_missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return {is_missing ? FolderHold::Way::kMissing : FolderHold::Way::kUnheld, nullptr, error};
  }
  if (watch_.IsNewLink(folder, entered.own.get())) return {FolderHold::Way::kBehindNewLink};
  if (is_link) {
    // The link and the folders above it are held, so its path leads where it led when it was
    // judged.
    entered.behind_link =
        UniqueHandle(CreateFileW(entered.path.c_str(), kToHold, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entered.behind_link) return Refused();
  }
  held_.push_back(std::move(entered));
  return {FolderHold::Way::kHeld};
}

bool RemoveHeldEntry(const FolderHold& hold, EntryShape shape, const RemovalCheck& check) {
  if (hold.way == FolderHold::Way::kHeld)
    return RemoveFolderEntry(hold.folder, hold.name, shape, check);
  SetLastError(hold.error != ERROR_SUCCESS ? hold.error : ERROR_ACCESS_DENIED);
  return false;
}

FileFate GetHeldEntryFate(const FolderHold& hold) {
  switch (hold.way) {
    case FolderHold::Way::kHeld: return GetFolderEntryFate(hold.folder, hold.name);
    case FolderHold::Way::kMissing: return GetFileFate(std::wstring(hold.path));
    default: return FileFate::kPresent;
  }
}

}  // namespace zjunksweep

#include "core/files/user_access.h"

#include "core/platform/win32.h"

#include <aclapi.h>

#include <optional>

#include "core/files/file_status.h"
#include "core/files/link_watch.h"
#include "core/files/path_text.h"
#include "core/platform/unelevated_token.h"
#include "core/platform/unique_resource.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// Nothing when the access list or the token cannot be read.
std::optional<ACCESS_MASK> GetUserRights(const std::wstring& path) {
  const UniqueHandle token = OpenUnelevatedToken();
  UniqueLocal<PSECURITY_DESCRIPTOR> descriptor;
  if (!token ||
      GetNamedSecurityInfoW(
          path.c_str(), SE_FILE_OBJECT,
          OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
          nullptr, nullptr, nullptr, nullptr, descriptor.put()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return GetGrantedRights(
      token.get(), descriptor.get(),
      {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS});
}

// The drive's root at last.
std::optional<std::wstring> FindExistingFolderAbove(std::wstring_view path) {
  for (auto above = FolderAbove(path); !above.empty(); above = FolderAbove(above)) {
    if (std::wstring folder(above); PathExists(folder)) return folder;
  }
  const std::wstring_view drive = TrimRight(path.substr(0, PathRootLength(path)), L"\\");
  if (drive.empty()) return std::nullopt;
  std::wstring root = Concat(drive, L"\\");
  return PathExists(root) ? std::optional(std::move(root)) : std::nullopt;
}

}  // namespace

bool CanUserDeleteIn(const std::wstring& folder) {
  if (PathExists(folder)) {
    const auto rights = GetUserRights(folder);
    return rights && (*rights & (DELETE | FILE_DELETE_CHILD)) != 0;
  }
  const auto above = FindExistingFolderAbove(folder);
  const auto rights = above ? GetUserRights(*above) : std::nullopt;
  return rights && (*rights & (FILE_ADD_SUBDIRECTORY | DELETE | FILE_DELETE_CHILD)) != 0;
}

bool MayUserWrite(const std::wstring& file) {
  constexpr ACCESS_MASK kChanging =
      FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE | WRITE_DAC | WRITE_OWNER;
  const auto rights = GetUserRights(file);
  if (!rights || (*rights & kChanging) != 0) return true;
  const auto folder_rights = GetUserRights(GetParentFolder(file));
  return !folder_rights || (*folder_rights & FILE_DELETE_CHILD) != 0;
}

bool UserRemovals::MayRemove(std::wstring_view folder, std::wstring_view name) {
  auto known = may_delete_children_.find(folder);
  if (known == may_delete_children_.end()) {
    const auto rights = GetUserRights(std::wstring(folder));
    known = may_delete_children_
                .emplace(std::wstring(folder), rights && (*rights & FILE_DELETE_CHILD) != 0)
                .first;
  }
  if (known->second) return true;
  const auto rights = GetUserRights(AppendPathName(folder, name));
  return rights && (*rights & DELETE) != 0;
}

}  // namespace zjunksweep

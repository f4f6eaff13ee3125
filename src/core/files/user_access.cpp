#include "core/files/user_access.h"

#include "core/platform/win32.h"

#include <aclapi.h>

#include <optional>

#include "core/files/file_status.h"
#include "core/files/link_watch.h"
#include "core/files/normal_path.h"
#include "core/files/path_text.h"
#include "core/files/removal.h"
#include "core/platform/unelevated_token.h"
#include "core/platform/unique_resource.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

constexpr SECURITY_INFORMATION kDescription =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

std::optional<ACCESS_MASK> GetRightsOfDescriptor(PSECURITY_DESCRIPTOR descriptor) {
  const UniqueHandle token = OpenUnelevatedToken();
  if (!token) return std::nullopt;
  return GetGrantedRights(
      token.get(), descriptor,
      {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS});
}

// Nothing when the access list or the token cannot be read.
std::optional<ACCESS_MASK> GetUserRights(const std::wstring& path) {
  UniqueLocal<PSECURITY_DESCRIPTOR> descriptor;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, kDescription, nullptr, nullptr, nullptr,
                            nullptr, descriptor.put()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return GetRightsOfDescriptor(descriptor.get());
}

// Of an object opened with READ_CONTROL.
std::optional<ACCESS_MASK> GetUserRights(HANDLE object) {
  UniqueLocal<PSECURITY_DESCRIPTOR> descriptor;
  if (GetSecurityInfo(object, SE_FILE_OBJECT, kDescription, nullptr, nullptr, nullptr, nullptr,
                      descriptor.put()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return GetRightsOfDescriptor(descriptor.get());
}

bool Grants(const std::optional<ACCESS_MASK>& rights, ACCESS_MASK wanted) {
  return rights && (*rights & wanted) != 0;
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
  if (PathExists(folder)) return Grants(GetUserRights(folder), DELETE | FILE_DELETE_CHILD);
  const auto above = FindExistingFolderAbove(folder);
  return above && Grants(GetUserRights(*above), FILE_ADD_SUBDIRECTORY | DELETE | FILE_DELETE_CHILD);
}

bool MayUserRemove(const std::wstring& path) {
  const std::wstring own_path(StripTrailingSeparators(path));
  if (PathExists(own_path)) {
    return UserRemovals().MayRemove(GetParentFolder(own_path), GetFileNameOfPath(own_path));
  }
  const auto above = FindExistingFolderAbove(own_path);
  if (!above) return false;
  const bool is_parent = EqualsNoCase(StripTrailingSeparators(*above),
                                      StripTrailingSeparators(GetParentFolder(own_path)));
  return Grants(GetUserRights(*above),
                is_parent ? FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY : FILE_ADD_SUBDIRECTORY);
}

bool MayUserWrite(const std::wstring& file) {
  constexpr ACCESS_MASK kChanging =
      FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE | WRITE_DAC | WRITE_OWNER;
  constexpr ACCESS_MASK kRewriting = WRITE_DAC | WRITE_OWNER;
  const auto spelling = SpellAsSystem(file);
  if (!spelling) return true;
  const auto rights = GetUserRights(*spelling);
  if (!rights || (*rights & kChanging) != 0) return true;
  std::wstring folder = GetParentFolder(*spelling);
  auto folder_rights = GetUserRights(folder);
  if (Grants(folder_rights, FILE_DELETE_CHILD)) return true;
  // Up to the drive's root, which can be neither renamed nor removed.
  for (;;) {
    if (!folder_rights || (*folder_rights & kRewriting) != 0) return true;
    std::wstring parent = GetParentFolder(folder);
    if (parent.empty() || EqualsNoCase(parent, folder)) return false;
    const auto parent_rights = GetUserRights(parent);
    if (!parent_rights || (*parent_rights & FILE_DELETE_CHILD) != 0 ||
        ((*folder_rights & DELETE) != 0 && (*parent_rights & FILE_ADD_SUBDIRECTORY) != 0)) {
      return true;
    }
    folder = std::move(parent);
    folder_rights = parent_rights;
  }
}

bool UserRemovals::MayRemove(std::wstring_view folder, std::wstring_view name) {
  auto known = may_delete_children_.find(folder);
  if (known == may_delete_children_.end()) {
    const HANDLE held = OpenFolder(folder);
    const bool may_delete_children =
        held != nullptr && Grants(GetUserRights(held), FILE_DELETE_CHILD);
    known = may_delete_children_.emplace(std::wstring(folder), may_delete_children).first;
  }
  if (known->second) return true;
  const HANDLE held = OpenFolder(folder);
  const UniqueHandle entry =
      held != nullptr ? OpenFolderEntry(held, name, READ_CONTROL, EntryShape::kEither, kShareAll)
                      : UniqueHandle();
  return entry && Grants(GetUserRights(entry.get()), DELETE);
}

HANDLE UserRemovals::OpenFolder(std::wstring_view folder) {
  if (!open_folder_ || !EqualsNoCase(open_path_, folder)) {
    open_path_ = folder;
    open_folder_ =
        UniqueHandle(CreateFileW(open_path_.c_str(), READ_CONTROL | FILE_TRAVERSE, kShareAll,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  }
  return open_folder_.get();
}

}  // namespace zjunksweep

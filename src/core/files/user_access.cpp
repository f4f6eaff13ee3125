#include "core/files/user_access.h"

#include "core/platform/win32.h"

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "core/files/file_status.h"
#include "core/files/link_watch.h"
#include "core/files/path_text.h"
#include "core/platform/unique_resource.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// An ordinary user's rights: the administrators and the system count only to deny, and no privilege
// holds.
UniqueHandle RestrictToOrdinaryUser(HANDLE token) {
  UniqueLocal<PSID> administrators;
  UniqueLocal<PSID> system;
  if (!ConvertStringSidToSidW(L"S-1-5-32-544", administrators.put()) ||
      !ConvertStringSidToSidW(L"S-1-5-18", system.put())) {
    return {};
  }
  SID_AND_ATTRIBUTES deny_only[] = {{administrators.get(), 0}, {system.get(), 0}};
  // Named one by one as well, since not every system drops them all by the flag alone.
  DWORD size = 0;
  GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
  std::vector<BYTE> held(std::max<DWORD>(size, sizeof(TOKEN_PRIVILEGES)));
  auto* privileges = reinterpret_cast<TOKEN_PRIVILEGES*>(held.data());
  if (!GetTokenInformation(token, TokenPrivileges, privileges, size, &size)) return {};
  UniqueHandle restricted;
  if (!CreateRestrictedToken(token, DISABLE_MAX_PRIVILEGE, std::size(deny_only), deny_only,
                             privileges->PrivilegeCount, privileges->Privileges, 0, nullptr,
                             restricted.put())) {
    return {};
  }
  UniqueHandle checked;
  DuplicateToken(restricted.get(), SecurityIdentification, checked.put());
  return checked;
}

// The token of the user's unelevated programs: the linked one of an elevated process. Without one,
// as on Windows XP, with UAC off or in a host that runs as LocalSystem, the process's own cut down
// to an ordinary user's, since its own rights would pass every check.
UniqueHandle OpenUnelevatedToken() {
  UniqueHandle process;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, process.put()))
    return {};
  TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
  DWORD size = 0;
  TOKEN_LINKED_TOKEN linked{};
  if (GetTokenInformation(process.get(), TokenElevationType, &type, sizeof type, &size) &&
      type == TokenElevationTypeFull &&
      GetTokenInformation(process.get(), TokenLinkedToken, &linked, sizeof linked, &size)) {
    return UniqueHandle(linked.LinkedToken);
  }
  return RestrictToOrdinaryUser(process.get());
}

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
  GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                             FILE_ALL_ACCESS};
  PRIVILEGE_SET privileges;
  DWORD privileges_size = sizeof privileges;
  DWORD granted = 0;
  BOOL is_granted = FALSE;
  if (!AccessCheck(descriptor.get(), token.get(), MAXIMUM_ALLOWED, &mapping, &privileges,
                   &privileges_size, &granted, &is_granted)) {
    return std::nullopt;
  }
  return is_granted ? granted : 0;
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

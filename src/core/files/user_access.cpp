#include "core/files/user_access.h"

#include "core/platform/win32.h"

#include <aclapi.h>

#include <optional>

#include "core/files/file_status.h"
#include "core/files/link_watch.h"
#include "core/files/path_text.h"
#include "core/platform/unique_resource.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// The token of the user's unelevated programs: the linked one of an elevated process, else the
// process's own.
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
  UniqueHandle own;
  DuplicateToken(process.get(), SecurityIdentification, own.put());
  return own;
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
  return !rights || (*rights & kChanging) != 0;
}

}  // namespace zjunksweep

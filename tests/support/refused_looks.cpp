/*
 * Hooks a module's imports so that chosen paths fail to be read and chosen letters pass for other
 * kinds of drives. The refusing hooks consult the shared `refusal`, which the constructor of
 * `RefusedLooks` fills, and pass other paths on to the original functions.
 */
#include "support/refused_looks.h"

#include <shlwapi.h>

namespace zjunksweep {
namespace {

struct Refusal {
  std::wstring folder;
  DWORD error = ERROR_SUCCESS;
  decltype(&GetFileAttributesExW) status = nullptr;
  decltype(&GetFileAttributesW) attributes = nullptr;
  decltype(&FindFirstFileW) listing = nullptr;
};

// Hooks are plain functions without a context argument, so their settings must be global. A second
// `RefusedLooks` would overwrite them.
Refusal refusal;

UINT WINAPI ReportOtherDrives(const wchar_t* root) {
  // Only capital letters match; "r:\" gets its real type.
  switch (root[0]) {
    case L'R': return DRIVE_REMOVABLE;
    case L'S': return DRIVE_REMOTE;
    case L'T': return DRIVE_CDROM;
    default: return GetDriveTypeW(root);
  }
}

bool IsRefused(const wchar_t* path) {
  // Compares without regard to case. As the folder ends in a backslash, "C:\a\b" and the search
  // "C:\a\*" are refused for "C:\a", but "C:\a" itself and "C:\ab" are not.
  return path != nullptr && StrCmpNIW(path, refusal.folder.c_str(), refusal.folder.size()) == 0;
}

BOOL WINAPI RefuseStatus(const wchar_t* path, GET_FILEEX_INFO_LEVELS level, void* data) {
  if (!IsRefused(path)) return refusal.status(path, level, data);
  SetLastError(refusal.error);
  return FALSE;
}

DWORD WINAPI RefuseAttributes(const wchar_t* path) {
  if (!IsRefused(path)) return refusal.attributes(path);
  SetLastError(refusal.error);
  return INVALID_FILE_ATTRIBUTES;
}

HANDLE WINAPI RefuseListing(const wchar_t* search, WIN32_FIND_DATAW* data) {
  if (!IsRefused(search)) return refusal.listing(search, data);
  SetLastError(refusal.error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

RefusedLooks::RefusedLooks(HMODULE module, std::wstring folder, DWORD error)
    : status_(module, "GetFileAttributesExW", RefuseStatus),
      attributes_(module, "GetFileAttributesW", RefuseAttributes),
      listing_(module, "FindFirstFileW", RefuseListing) {
  // The originals are known only once the hooks above are constructed.
  refusal = {
      .folder = std::move(folder) + L'\\',
      .error = error,
      .status = status_.original<BOOL WINAPI(const wchar_t*, GET_FILEEX_INFO_LEVELS, void*)>(),
      .attributes = attributes_.original<DWORD WINAPI(const wchar_t*)>(),
      .listing = listing_.original<HANDLE WINAPI(const wchar_t*, WIN32_FIND_DATAW*)>()};
}

OtherDrives::OtherDrives(HMODULE module)
    : drive_type_(module, "GetDriveTypeW", ReportOtherDrives) {}

}  // namespace zjunksweep

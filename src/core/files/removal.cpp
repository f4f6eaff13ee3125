#include "core/files/removal.h"

#include "core/platform/win32.h"

#include <shellapi.h>

#include "core/files/file_status.h"
#include "core/files/folder_listing.h"
#include "core/files/path_text.h"
#include "core/log/log.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

// Tries first, since nearly everything goes at once. What stays keeps its attributes.
bool RemoveEvenIfReadOnly(const std::wstring& path, BOOL(WINAPI* remove)(const wchar_t*)) {
  if (remove(path.c_str())) return true;
  DWORD error = GetLastError();
  if (error != ERROR_ACCESS_DENIED) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
      SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
    if (remove(path.c_str())) return true;
    error = GetLastError();
    SetFileAttributesW(path.c_str(), attributes);
  }
  SetLastError(error);
  return false;
}

// Left to itself, the shell takes the folder "page_files" along with "page.htm".
void DeleteThroughShell(const std::wstring& path) {
  const std::wstring list = path + L'\0';
  SHFILEOPSTRUCTW operation{
      .wFunc = FO_DELETE,
      .pFrom = list.c_str(),
      .fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_FILESONLY | FOF_NOERRORUI | FOF_NORECURSION |
                FOF_NO_CONNECTED_ELEMENTS,
  };
  SHFileOperationW(&operation);
}

}  // namespace

bool DeleteFileForce(const std::wstring& path) { return RemoveEvenIfReadOnly(path, DeleteFileW); }

bool RemoveDirectoryForce(const std::wstring& path) {
  return RemoveEvenIfReadOnly(path, RemoveDirectoryW);
}

bool RemovePath(const std::wstring& path) {
  if (path.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  if (DeleteFileForce(path)) return true;
  // The shell gets existing files only: it would take a path with a wildcard as a mask.
  const auto status = GetFileStatus(path);
  if (status && status->is_folder) return RemoveDirectoryW(path.c_str());
  if (status) DeleteThroughShell(path);
  const DWORD error = GetLastError();
  if (GetFileFate(path) == FileFate::kGone) return true;
  SetLastError(error);
  return false;
}

FileFate GetFileFate(const std::wstring& path) {
  if (path.size() >= MAX_PATH || !IsPathMissing(path)) return FileFate::kPresent;
  // A search for the one name costs the same in a folder of any size.
  const std::wstring own_path(StripTrailingSeparators(path));
  FolderListing listing(own_path, FolderLinks::kListed);
  for (const FolderEntry& entry : listing) {
    if (EqualsNoCase(entry.name(), PathFileName(own_path))) return FileFate::kOnlyListed;
  }
  // A folder that may not be listed may still hold the file.
  const DWORD error = listing.error();
  const bool is_unlisted =
      error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  return is_unlisted ? FileFate::kGone : FileFate::kPresent;
}

bool DealWithSepcialFile(const std::wstring& path, unsigned long error) {
  const FileFate fate = GetFileFate(path);
  if (fate == FileFate::kPresent) {
    ZLOG(kWarning) << L"DeleteFile failed, Path: " << path << L" Err: " << error;
  } else {
    ZLOG(kInfo) << L"DealWithSepcialFile, Path: " << path;
  }
  return fate == FileFate::kGone;
}

}  // namespace zjunksweep

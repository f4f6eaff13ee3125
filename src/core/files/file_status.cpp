#include "core/files/file_status.h"

#include "core/platform/win32.h"

#include "core/files/file_io.h"
#include "core/files/path_text.h"
#include "core/platform/clock.h"

namespace zjunksweep {

std::optional<FileStatus> GetFileStatus(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return FileStatus{
      .size = MakeUInt64(data.nFileSizeHigh, data.nFileSizeLow),
      .is_folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
      .last_write = ToTicks(data.ftLastWriteTime),
      .last_access = ToTicks(data.ftLastAccessTime),
      .creation = ToTicks(data.ftCreationTime),
  };
}

bool PathExists(const std::wstring& path) { return GetFileStatus(path).has_value(); }

bool IsExistingFile(const std::wstring& path) {
  const auto status = GetFileStatus(path);
  return status && !status->is_folder;
}

bool IsExistingFolder(const std::wstring& path) {
  const auto status = GetFileStatus(path);
  return status && status->is_folder;
}

bool IsDeniedError(unsigned long error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
}

bool IsPathMissing(const std::wstring& path) {
  return !PathExists(path) && !IsDeniedError(GetLastError());
}

namespace {

// The program may be back with the drive.
bool IsOnDriveThatTells(const std::wstring& path) {
  return path.size() >= 3 && path[1] == L':' && IsSeparator(path[2]) && IsDriveThatTells(path[0]);
}

}  // namespace

bool IsDriveThatTells(wchar_t letter) {
  const wchar_t root[] = {letter, L':', L'\\', L'\0'};
  const UINT type = GetDriveTypeW(root);
  return type == DRIVE_FIXED || type == DRIVE_RAMDISK;
}

bool IsPathKnownMissing(const std::wstring& path) {
  if (!IsOnDriveThatTells(path) || PathExists(path)) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::optional<uint64_t> GetFileSizeByPath(const std::wstring& path, unsigned long share_mode) {
  const UniqueHandle file = OpenFileForReading(path, share_mode);
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  GetFileSizeEx(file.get(), &size);
  return size.QuadPart;
}

}  // namespace zjunksweep

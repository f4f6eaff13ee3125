#include "core/files/file_identity.h"

#include "core/platform/unique_resource.h"

namespace zjunksweep {

std::optional<FileIdentity> GetHandleIdentity(HANDLE object) {
  BY_HANDLE_FILE_INFORMATION info;
  if (object == nullptr || object == INVALID_HANDLE_VALUE ||
      !GetFileInformationByHandle(object, &info)) {
    return std::nullopt;
  }
  return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

std::optional<FileIdentity> GetFolderIdentity(const std::wstring& path) {
  const UniqueHandle folder(
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return GetHandleIdentity(folder.get());
}

std::optional<LinkIdentity> GetLinkIdentity(HANDLE held_link, const std::wstring& link) {
  const auto own = GetHandleIdentity(held_link);
  const auto target = own ? GetFolderIdentity(link) : std::nullopt;
  if (!target) return std::nullopt;
  return LinkIdentity{*own, *target};
}

}  // namespace zjunksweep

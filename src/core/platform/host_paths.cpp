#include "core/platform/host_paths.h"

#include "core/files/file_io.h"
#include "core/files/file_status.h"
#include "core/files/path_text.h"
#include "core/platform/modules.h"

namespace zjunksweep {

std::wstring HostPath(std::wstring_view relative_path) {
  return AppendPathName(GetModuleFolder(nullptr), relative_path);
}

std::wstring DataFilePath(std::wstring_view name) {
  return AppendPathName(HostPath(L"data"), name);
}

LocatedFile LocateDataFile(std::wstring_view name) {
  std::wstring path = HostPath(name);
  if (IsExistingFile(path)) return {path, true};
  path = AppendPathName(GetModuleFolder(ThisModule()), name);
  return {path, IsExistingFile(path)};
}

const ZTrashUtil& ZTrashUtil::Instance() {
  static const ZTrashUtil instance = [] {
    ZTrashUtil util;
    util.InitUserDataFile();
    return util;
  }();
  return instance;
}

void ZTrashUtil::InitUserDataFile() {
  const LocatedFile file = LocateDataFile(L"ztrashud.dat");
  if (file.exists || SUCCEEDED(CreateFileWithFolders(file.path))) user_data_path_ = file.path;
}

}  // namespace zjunksweep

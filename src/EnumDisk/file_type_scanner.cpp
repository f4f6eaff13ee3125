#include "EnumDisk/file_type_scanner.h"

#include <utility>

#include "core/files/zv_file.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"

namespace zjunksweep {

void ZGetFileTypeScanner::LoadEngine() {
  if (IsLoaded()) return;
  UniqueModule module = LoadModule(LocateDataFile(L"security\\zmoscan\\zup\\zupcore.dat").path);
  const auto get_interface =
      FindExport<ZvcomGetInterfaceFunction>(module.get(), "ZVCOMGetInterface");
  void* object = nullptr;
  if (get_interface != nullptr) get_interface(IZFileTypeEngine::kId, &object);
  if (object == nullptr) return;
  module_ = std::move(module);
  engine_.reset(static_cast<IZFileTypeEngine*>(object));
}

void ZGetFileTypeScanner::UnloadEngine() {
  engine_.reset();
  module_.reset();
}

uint32_t ZGetFileTypeScanner::GetFileType(const std::wstring& path) const {
  if (!IsLoaded()) return 0;
  const UniqueRef<IZVFile> file = ZVFile::OpenExisting(path);
  FileTypeRequest request{.file = file.get()};
  return file && SUCCEEDED(engine_->Identify(&request)) ? request.type : 0;
}

}  // namespace zjunksweep

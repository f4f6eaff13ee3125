#pragma once

#include <cstdint>
#include <string>

#include "EnumDisk/file_type_module.h"
#include "core/platform/unique_resource.h"

namespace zjunksweep {

// The client of the file-type module.
class ZGetFileTypeScanner {
 public:
  // Does nothing while the module is loaded.
  void LoadEngine();
  void UnloadEngine();
  bool IsLoaded() const { return engine_ != nullptr; }

  // 0 without the module, and for a file that it cannot open or tell.
  uint32_t GetFileType(const std::wstring& path) const;

 private:
  UniqueModule module_;
  UniqueRef<IZFileTypeEngine> engine_;
};

}  // namespace zjunksweep

// What the library relies on in zupcore.dat, the suite's module that tells a file's type from its
// content.
#pragma once

#include <cstdint>

#include "zjunksweep/abi.h"

namespace zjunksweep {

class IZVFile;

struct FileTypeRequest {
  uint32_t tag = 0xAE010100;
  uint32_t type = 0;
  // Open for reading. The module must not keep it.
  IZVFile* file = nullptr;
};
static_assert(sizeof(FileTypeRequest) == 12);

class IZFileTypeEngine {
 public:
  static constexpr GUID kId = {
      0xC2C43B02, 0xD1D3, 0x4977, {0xB5, 0x89, 0x36, 0xD0, 0x43, 0xA0, 0x53, 0x19}};

  virtual void ZJS_CALL Unused0() = 0;
  virtual void ZJS_CALL Unused1() = 0;
  virtual ULONG ZJS_CALL Release() = 0;
  // The request's type counts only after a success.
  virtual HRESULT ZJS_CALL Identify(FileTypeRequest* request) = 0;

 protected:
  ~IZFileTypeEngine() = default;
};

// Only what it stores counts, not its result.
using ZvcomGetInterfaceFunction = HRESULT(ZJS_CALL*)(const GUID& id, void** out);

}  // namespace zjunksweep

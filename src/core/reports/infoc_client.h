// What the library relies on in zinfoc.dll, the suite's statistics module.
#pragma once

#include <cstdint>

#include "zjunksweep/abi.h"

namespace zjunksweep {

class IZInfocClient {
 public:
  virtual void ZJS_CALL Unused0() = 0;
  virtual BOOL ZJS_CALL Init() = 0;
  virtual void ZJS_CALL Release() = 0;
  virtual void ZJS_CALL SetTableName(const wchar_t* table) = 0;
  virtual void ZJS_CALL Unused4() = 0;
  virtual void ZJS_CALL AddInt(const wchar_t* field, uint32_t value) = 0;
  virtual void ZJS_CALL AddString(const wchar_t* field, const wchar_t* value) = 0;
  virtual void ZJS_CALL Unused7() = 0;
  virtual void ZJS_CALL Submit(uint32_t reserved) = 0;

 protected:
  ~IZInfocClient() = default;
};

using GetExportInterfaceFunction = IZInfocClient*(ZJS_CALL*)(const wchar_t* id);
inline constexpr wchar_t kInfocClientId[] = L"2C14B686-5925-45e2-A3AA-12F87FAE181C";

}  // namespace zjunksweep

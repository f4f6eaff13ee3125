// What the library relies on in zvbwdet2.dll, the suite's download module.
#pragma once

#include <cstdint>

#include "zjunksweep/abi.h"

namespace zjunksweep {

class IZVDownloader {
 public:
  static constexpr GUID kClassId = {
      0xCA7BFA00, 0x997C, 0x4A20, {0x8C, 0x3E, 0x6F, 0x67, 0xD6, 0x29, 0xAC, 0x69}};
  static constexpr GUID kId = {
      0xDDB61D37, 0xC1AC, 0x421D, {0xAC, 0xA4, 0x65, 0x35, 0x9C, 0x83, 0xA1, 0x97}};
  // The module expects exactly these in two of the arguments.
  static constexpr uint32_t kFirstFixedValue = 0;
  static constexpr uint32_t kSecondFixedValue = 0xFFFFFFFF;

  virtual void ZJS_CALL Unused0() = 0;
  virtual void ZJS_CALL Unused1() = 0;
  virtual ULONG ZJS_CALL Release() = 0;
  virtual void ZJS_CALL Unused3() = 0;
  virtual void ZJS_CALL Unused4() = 0;
  virtual void ZJS_CALL Unused5() = 0;
  virtual void ZJS_CALL Unused6() = 0;
  virtual void ZJS_CALL Unused7() = 0;
  virtual void ZJS_CALL Unused8() = 0;
  // Only S_OK means that the file is at the local path.
  virtual HRESULT ZJS_CALL Download(const wchar_t* address, uint32_t first_fixed_value,
                                    uint32_t timeout_milliseconds, uint32_t second_fixed_value,
                                    const wchar_t* local_path) = 0;

 protected:
  ~IZVDownloader() = default;
};

}  // namespace zjunksweep

// What the library relies on in the two modules of the suite that delete stubborn files.
#pragma once

#include <cstdint>

#include "zjunksweep/abi.h"

namespace zjunksweep {

struct ZVApiTable {
  void* before[6];
  BOOL(ZJS_CALL* delete_file)(const wchar_t* path);
  void* after[16];
};
static_assert(sizeof(ZVApiTable) == 92);

// From zvapi.dll.
class IZVApiProvider {
 public:
  static constexpr GUID kClassId = {};
  static constexpr GUID kId = {
      0x572D5FB7, 0xBF0A, 0x4188, {0x91, 0x16, 0x86, 0x68, 0x6A, 0x3A, 0xD0, 0x32}};
  static constexpr int32_t kWholeTable = -1;

  virtual void ZJS_CALL Unused0() = 0;
  virtual void ZJS_CALL Unused1() = 0;
  virtual ULONG ZJS_CALL Release() = 0;
  virtual HRESULT ZJS_CALL Initialize() = 0;
  virtual HRESULT ZJS_CALL Uninitialize() = 0;
  virtual HRESULT ZJS_CALL FillTable(int32_t selection, ZVApiTable* table, uint32_t* size) = 0;

 protected:
  ~IZVApiProvider() = default;
};

// From zhandler.dll.
class IZFileHandler {
 public:
  static constexpr GUID kClassId = {
      0x11045E9E, 0x3775, 0x4F5B, {0xB6, 0x37, 0x63, 0x3B, 0x32, 0xC9, 0x56, 0xDF}};
  static constexpr GUID kId = {
      0x6DC663C0, 0xC603, 0x4830, {0x96, 0xEB, 0x5D, 0x0D, 0xB6, 0x86, 0xCC, 0xA7}};

  virtual void ZJS_CALL Unused0() = 0;
  virtual void ZJS_CALL Unused1() = 0;
  virtual ULONG ZJS_CALL Release() = 0;
  virtual void ZJS_CALL Unused3() = 0;
  virtual void ZJS_CALL Unused4() = 0;
  virtual void ZJS_CALL Unused5() = 0;
  virtual void ZJS_CALL Uninitialize() = 0;
  virtual void ZJS_CALL Unused7() = 0;
  virtual void ZJS_CALL Unused8() = 0;
  virtual void ZJS_CALL Unused9() = 0;
  // Nonzero when the module will remove the file later.
  virtual uint8_t ZJS_CALL TakeOverFile(const wchar_t* path) = 0;

 protected:
  ~IZFileHandler() = default;
};

}  // namespace zjunksweep

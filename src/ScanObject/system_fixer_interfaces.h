// What the library relies on in zsysfixer.dll, the suite's system-repair module.
#pragma once

#include <cstdint>

#include "ScanObject/system_fixer_entry.h"
#include "zjunksweep/abi.h"

namespace zjunksweep {

// Called on threads of the module's own.
class IZSysDocMultiFixCallback {
 public:
  virtual HRESULT ZJS_CALL Reserved0(uint32_t) { return S_OK; }
  virtual HRESULT ZJS_CALL Reserved1(uint32_t) { return S_OK; }
  virtual HRESULT ZJS_CALL OnNotify(const wchar_t* event_name, uint32_t value) = 0;
  virtual HRESULT ZJS_CALL Reserved3(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                     uint32_t) {
    return S_OK;
  }
  virtual HRESULT ZJS_CALL Reserved4(uint32_t, uint32_t) { return S_OK; }
  // The entry stays the module's and lives only during the call.
  virtual HRESULT ZJS_CALL OnItem(const ZSysDoctScanResultItem* entry) = 0;
  virtual HRESULT ZJS_CALL Reserved6(uint32_t) { return S_OK; }

 protected:
  ~IZSysDocMultiFixCallback() = default;
};

// Entries that lie one behind the other.
struct ZSysDoctItemList {
  const ZSysDoctScanResultItem* begin = nullptr;
  const ZSysDoctScanResultItem* end = nullptr;
};

enum class FixerTaskCode : uint32_t {
  kFix = 2,
  kSharedRogueScan = 181,
  kThirdRogueScan = 185,
  kScriptScan = 256,
};

// Starting a task returns at once; the callback hears of its entries and of its end.
class IZSysDocMultiFix {
 public:
  static constexpr GUID kClassId = {
      0xA71F741F, 0xA8DD, 0x4878, {0xA0, 0x60, 0x6A, 0xD9, 0x66, 0x3C, 0xD6, 0x01}};
  static constexpr GUID kId = {
      0xD66069CE, 0xEDE9, 0x467E, {0xB6, 0xC2, 0x4D, 0x46, 0xFA, 0x9F, 0x48, 0xEE}};

  virtual void ZJS_CALL Unused0() = 0;
  virtual void ZJS_CALL Unused1() = 0;
  virtual ULONG ZJS_CALL Release() = 0;
  virtual HRESULT ZJS_CALL StartFix(IZSysDocMultiFixCallback* callback) = 0;
  virtual void ZJS_CALL CancelFix() = 0;
  // Empties the queue of tasks.
  virtual void ZJS_CALL Reset() = 0;
  virtual void ZJS_CALL Unused6() = 0;
  virtual void ZJS_CALL Unused7() = 0;
  virtual HRESULT ZJS_CALL StartScan(IZSysDocMultiFixCallback* callback) = 0;
  virtual void ZJS_CALL Unused9() = 0;
  virtual void ZJS_CALL Unused10() = 0;
  virtual void ZJS_CALL CancelScan() = 0;
  virtual void ZJS_CALL Unused12() = 0;
  // The unnamed arguments of these two always have the same values.
  virtual HRESULT ZJS_CALL AddScanTask(FixerTaskCode code, const wchar_t* text, uint32_t, uint32_t,
                                       float) = 0;
  virtual HRESULT ZJS_CALL AddFixTask(FixerTaskCode code, const wchar_t* text, uint32_t, uint32_t,
                                      const ZSysDoctItemList* entries, float) = 0;

 protected:
  ~IZSysDocMultiFix() = default;
};

}  // namespace zjunksweep

// Finds junk by name on whole NTFS disks, through the change journal. Needs administrator rights.
#pragma once

#include "zjunksweep/abi.h"
#include "zjunksweep/disk_enum_messages.h"

namespace zjunksweep {

// Implemented by the host and called on the thread that called the engine.
class IZDiskEnumCallback {
 public:
  virtual void ZJS_CALL OnEnumMessage(const DiskEnumMessage* message, uint32_t reserved) = 0;
  virtual void ZJS_CALL OnSpecialFileMessage(const DiskEnumMessage* message, uint32_t reserved) = 0;

 protected:
  ~IZDiskEnumCallback() = default;
};

// Call order: `SetCallback`, `Init`, `Scan`, `AddSpecialFile` and `DealWithSpecialFiles`, `Uninit`,
// `Release`. Use it from one thread at a time; only `Stop`, `AddRef` and `Release` may come from
// another, and the last `Release` not before the running call has returned. A rule's kind is 1
// or 2.
class IZDiskEnumEngine {
 public:
  static constexpr GUID kId = {
      0x0A8E7F55, 0xA3C7, 0x4D58, {0xB3, 0x06, 0x98, 0x25, 0xE3, 0x27, 0x74, 0x41}};

  // 0. Loads the rules. Without them it still succeeds, and scans find nothing.
  virtual HRESULT ZJS_CALL Init() = 0;
  // 1.
  virtual HRESULT ZJS_CALL Uninit() = 0;
  // 2.
  virtual HRESULT ZJS_CALL ClearSpecialFiles() = 0;
  // 3. Ends the scan that is running, or else the next one.
  virtual HRESULT ZJS_CALL Stop() = 0;
  // 4.
  virtual ULONG ZJS_CALL AddRef() = 0;
  // 5. Destroys the engine at 0.
  virtual ULONG ZJS_CALL Release() = 0;
  // 6. The host keeps `callback` alive while the engine may call it. Null means none.
  virtual void ZJS_CALL SetCallback(IZDiskEnumCallback* callback) = 0;
  // 7. Scans every fixed NTFS drive on the calling thread, and makes a change journal on one that
  // has none. It stops after three minutes; neither the result nor a message tells of a stop or of
  // a drive that could not be read.
  virtual HRESULT ZJS_CALL Scan() = 0;
  // 8. Adds a copy of a full path to the files that the next slot deletes.
  virtual void ZJS_CALL AddSpecialFile(const wchar_t* path) = 0;
  // 9. Deletes the special files as they are named, without a check, and tells the callback about
  // each. They stay listed until `ClearSpecialFiles`.
  virtual HRESULT ZJS_CALL DealWithSpecialFiles() = 0;
  // 10. Makes the ids of the kind's rules, in ascending order, the list that the next slot reads.
  virtual BOOL ZJS_CALL QueryRuleIds(uint32_t kind, uint32_t* count) = 0;
  // 11.
  virtual BOOL ZJS_CALL GetRuleId(uint32_t index, uint32_t* id) = 0;
  // 12. `pattern` stays the engine's own and is valid until `Uninit`.
  virtual BOOL ZJS_CALL GetRulePattern(uint32_t kind, uint32_t id, const wchar_t** pattern) = 0;

 protected:
  ~IZDiskEnumEngine() = default;
};

}  // namespace zjunksweep

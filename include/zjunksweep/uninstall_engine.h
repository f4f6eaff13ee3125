// Finds and removes what an uninstalled program left behind.
#pragma once

#include "zjunksweep/abi.h"

namespace zjunksweep {

// One program whose uninstallation the host is handling. The host is its only owner, and it may
// outlive the engine.
//
// Call order: get the item while the program's registry entries still exist, run the uninstaller,
// then `IsResidual`, `ScanResidual` and `Clean`; `Release`. Only `Stop` may come from another
// thread.
class IResidualItem {
 public:
  // 0. TRUE when the program is really gone; what may not be looked at counts as present, as does a
  // file on a drive that is absent, removable, remote or not ready. A kernel key counts in either
  // registry view and under the root that it names. A main folder that is missing, a place that all
  // users share or a system folder tells nothing, and the program then counts as present. Looks at
  // the machine anew at every call.
  virtual BOOL ZJS_CALL IsResidual() = 0;
  // 1. Lists the leftovers and returns their size in KB. A list that is not empty is kept for good.
  // Nothing is listed in a main folder that is a drive's root or one of the shell's special
  // folders.
  virtual uint32_t ZJS_CALL ScanResidual() = 0;
  // 2. Scans as the slot before does.
  virtual uint32_t ZJS_CALL GetFileCount() = 0;
  // 3. First judges as `IsResidual` does: while the program is installed it removes nothing and
  // returns FALSE. Otherwise removes the listed files, the folders that are empty then, and the
  // registry entries in the item's registry view. It does not scan by itself. TRUE even when some
  // stay: ask the next two slots.
  virtual BOOL ZJS_CALL Clean() = 0;
  // 4. Of the files that the last `Clean` could not delete.
  virtual uint32_t ZJS_CALL GetFailedSizeKB() = 0;
  // 5. The files and registry entries that the last `Clean` left; an entry has no size.
  virtual uint32_t ZJS_CALL GetFailedCount() = 0;
  // 6.
  virtual int32_t ZJS_CALL GetSoftId() = 0;
  // 7. Null when it is unknown. Valid until `Release`, like the name.
  virtual const wchar_t* ZJS_CALL GetMainDir() = 0;
  // 8.
  virtual const wchar_t* ZJS_CALL GetName() = 0;
  // 9. From now on `Clean` removes no file and no folder. It still cleans the registry.
  virtual void ZJS_CALL Stop() = 0;
  // 10.
  virtual BOOL ZJS_CALL IsStopped() = 0;
  // 11. Destroys the item.
  virtual void ZJS_CALL Release() = 0;
  // 12. The number of registry entries that the rules name, whether or not they exist.
  virtual uint32_t ZJS_CALL GetRegLeftoverCount() = 0;
  // 13. The destructor; bit 0 of `flags` frees the memory too. Not for hosts.
  virtual void ZJS_CALL Destroy(uint32_t flags) = 0;

 protected:
  ~IResidualItem() = default;
};

// Call order: `Init`, `GetResidualItem`, `Uninit`, `Release`, from one thread at a time.
class IZUninstallEngine {
 public:
  static constexpr GUID kId = {
      0x2274C414, 0xED2D, 0x4048, {0xBD, 0x3E, 0x40, 0x3C, 0x4F, 0x57, 0xB9, 0xCD}};

  // 0. Loads the rules and starts the download of the false-alarm filter. With a damaged rule file
  // it still succeeds, and the engine knows fewer programs.
  virtual HRESULT ZJS_CALL Init() = 0;
  // 1. Ends the download and forgets the rules.
  virtual HRESULT ZJS_CALL Uninit() = 0;
  // 2.
  virtual ULONG ZJS_CALL AddRef() = 0;
  // 3. Destroys the engine at 0, with an `Uninit` if that was left out.
  virtual ULONG ZJS_CALL Release() = 0;
  // 4. `soft_key` is the exact name of a rule set. `install_info` is a text about the program in
  // which its folder occurs, such as its uninstall command; it picks the registry view. FALSE, with
  // `*item` untouched, for an unknown key and for a program that the false-alarm filter lists.
  virtual BOOL ZJS_CALL GetResidualItem(const wchar_t* install_info, const wchar_t* soft_key,
                                        IResidualItem** item) = 0;

 protected:
  ~IZUninstallEngine() = default;
};

}  // namespace zjunksweep

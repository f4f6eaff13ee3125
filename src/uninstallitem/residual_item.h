#pragma once

#include <atomic>
#include <string>
#include <utility>

#include "core/registry/reg_key.h"
#include "uninstallitem/leftovers.h"
#include "uninstallitem/soft_record.h"
#include "zjunksweep/uninstall_engine.h"

namespace zjunksweep {

class ZResidualItemIml final : public IResidualItem {
 public:
  explicit ZResidualItemIml(SoftRecord record) : record_(std::move(record)) {}

  // Picks the registry view, finds the main folder and puts it into the rules' paths. Once, before
  // the host gets the item.
  void Locate(const std::wstring& install_info);

  BOOL ZJS_CALL IsResidual() override;
  uint32_t ZJS_CALL ScanResidual() override;
  uint32_t ZJS_CALL GetFileCount() override;
  BOOL ZJS_CALL Clean() override;
  uint32_t ZJS_CALL GetFailedSizeKB() override { return failed_.kilobytes(); }
  uint32_t ZJS_CALL GetFailedCount() override { return failed_.count(); }
  int32_t ZJS_CALL GetSoftId() override;
  const wchar_t* ZJS_CALL GetMainDir() override;
  const wchar_t* ZJS_CALL GetName() override;
  void ZJS_CALL Stop() override { stopped_ = true; }
  BOOL ZJS_CALL IsStopped() override { return stopped_; }
  void ZJS_CALL Release() override { delete this; }
  uint32_t ZJS_CALL GetRegLeftoverCount() override { return record_.delete_keys.size(); }
  void ZJS_CALL Destroy(uint32_t flags) override;

 private:
  void CalcMainDir(RegView view);
  bool IsMainDirIn(const std::wstring& install_info) const;
  void ExpandInstallPath();
  bool IsGone() const;

  SoftRecord record_;
  // Read from a hive other than the machine's, where the user's own programs may have written it.
  bool is_users_main_folder_ = false;
  RegView view_ = RegView::k32Bit;
  Leftovers leftovers_;
  // Of the last clean: the files, and the registry entries with no size.
  FileTally failed_;
  std::atomic<bool> stopped_ = false;
};

}  // namespace zjunksweep

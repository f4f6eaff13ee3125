#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "EnumDisk/ntfs_disk_enumer.h"
#include "EnumDisk/rule_set.h"
#include "core/platform/dll_edge.h"
#include "core/threads/simple_timer.h"
#include "zjunksweep/disk_enum_engine.h"

namespace zjunksweep {

class ZDiskEnumEngine final : public IZDiskEnumEngine,
                              private ZNtfsDiskEnumerCallback,
                              private ZSimpleTimerCallback {
 public:
  HRESULT ZJS_CALL Init() override;
  HRESULT ZJS_CALL Uninit() override;
  HRESULT ZJS_CALL ClearSpecialFiles() override;
  HRESULT ZJS_CALL Stop() override;
  ULONG ZJS_CALL AddRef() override { return references_.Increment(); }
  ULONG ZJS_CALL Release() override { return references_.Release(this); }
  void ZJS_CALL SetCallback(IZDiskEnumCallback* callback) override { callback_ = callback; }
  HRESULT ZJS_CALL Scan() override;
  void ZJS_CALL AddSpecialFile(const wchar_t* path) override;
  HRESULT ZJS_CALL DealWithSpecialFiles() override;
  BOOL ZJS_CALL QueryRuleIds(uint32_t kind, uint32_t* count) override;
  BOOL ZJS_CALL GetRuleId(uint32_t index, uint32_t* id) override;
  BOOL ZJS_CALL GetRulePattern(uint32_t kind, uint32_t id, const wchar_t** pattern) override;

 private:
  void OnEnumBegin() override;
  void OnEnumEnd(TrashTally totals) override;
  void OnDriveBegin(const std::wstring& drive, DriveSpace space) override;
  void OnDriveEnd(const std::wstring& drive, TrashTally totals) override;
  void OnResultListBegin(const std::wstring& drive, RuleKind kind) override;
  void OnResultListEnd(const std::wstring& drive, RuleKind kind, TrashTally totals) override;
  void OnFileFound(NameMatch match, const std::wstring& path, uint64_t size) override;

  void OnTimer() override { stop_ = true; }

  void SendEnumMessage(const auto& message) const;
  void SendSpecialFileMessage(const auto& message) const;

  RefCount references_;
  IZDiskEnumCallback* callback_ = nullptr;
  // A scan tells the host nothing before the first `Init`.
  bool was_initialized_ = false;
  // Cleared by the scan that it ends.
  std::atomic<bool> stop_ = false;
  DiskEnumRuleSet rules_;
  ZNtfsDiskEnumer enumer_{rules_, *this, stop_};
  std::vector<std::wstring> special_files_;
  std::vector<uint32_t> rule_ids_;
};

}  // namespace zjunksweep

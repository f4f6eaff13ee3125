#pragma once

#include <string_view>
#include <vector>

#include "ScanObject/system_fixer_interfaces.h"
#include "core/platform/unique_resource.h"
#include "core/threads/critical_section.h"
#include "core/threads/event.h"

namespace zjunksweep {

// Loads zsysfixer.dll and runs its tasks, one at a time and on the calling thread, which waits
// without a limit. Only `Stop` may come from another thread.
class SystemFixerClient : public IZSysDocMultiFixCallback {
 public:
  SystemFixerClient(const SystemFixerClient&) = delete;
  SystemFixerClient& operator=(const SystemFixerClient&) = delete;

  bool IsLoaded() const { return fixer_ != nullptr; }
  // Ends the task that is under way. The next one does not remember it.
  void Stop();

  HRESULT ZJS_CALL OnNotify(const wchar_t* event_name, uint32_t value) final;

 protected:
  SystemFixerClient() = default;
  ~SystemFixerClient();

  bool LoadFixer();
  void UnloadFixer();
  void ForgetStop();

  // Each is true when the task ran to its end without a stop.
  bool RunTask(FixerTaskCode code, const wchar_t* text);
  bool RunFixTask(const wchar_t* text, std::vector<ZSysDoctScanResultItem> entries);

  // For `OnItem`: passes the entry to `Collect`, unless it comes outside a scan.
  void CollectIfScanning(const ZSysDoctScanResultItem& entry);
  virtual bool IsCompletion(std::wstring_view event_name) const;

 private:
  // Called for one entry at a time and only while `RunTask` waits, so what it fills needs no lock.
  virtual void Collect(const ZSysDoctScanResultItem& entry) = 0;

  DWORD CreateFixer();
  bool Run(auto&& add, auto start, auto cancel);
  bool IsStopped();
  void SetScanning(bool scanning);

  UniqueModule module_;
  UniqueRef<IZSysDocMultiFix> fixer_;
  // The module may go on reading these after a cancel, so they stay until it is reset or released.
  std::vector<ZSysDoctScanResultItem> fix_entries_;
  ZSysDoctItemList fix_list_;

  CriticalSection lock_;
  ZEvent task_ended_{ZEvent::Kind::kManualReset};
  bool stopped_ = false;
  bool scanning_ = false;
};

}  // namespace zjunksweep

#include "ScanObject/system_fixer_client.h"

#include <tuple>
#include <utility>

#include "core/log/log.h"
#include "core/platform/clock.h"
#include "core/platform/dll_edge.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "core/platform/scope_exit.h"
#include "core/reports/detail_reports.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

constexpr uint64_t kOldestVersion = MakeUInt64(2013 << 16 | 10, 31 << 16 | 3729);

bool load_reported = false;

}  // namespace

// This runs at unload, when another module may be neither called nor freed.
SystemFixerClient::~SystemFixerClient() {
  std::ignore = fixer_.release();
  module_.release();
}

bool SystemFixerClient::LoadFixer() {
  if (IsLoaded()) return true;
  const DWORD error = CreateFixer();
  ReportEngineLoad(load_reported, IsLoaded(), error);
  return IsLoaded();
}

DWORD SystemFixerClient::CreateFixer() {
  const std::wstring path = HostPath(L"zsysfixer.dll");
  if (GetFileVersion(path).value_or(0) < kOldestVersion) {
    ZLOG(kInfo) << L"zsysfixer.dll too old.";
    return ERROR_INVALID_DLL;
  }
  UniqueModule module = LoadModule(path);
  if (!module) return GetLastError();
  const auto get_object = FindExport<GetClassObjectFunction>(module.get(), kSuiteClassObjectExport);
  if (get_object == nullptr) return static_cast<DWORD>(E_NOTIMPL);
  void* object = nullptr;
  if (FAILED(get_object(IZSysDocMultiFix::kClassId, IZSysDocMultiFix::kId, &object)) ||
      object == nullptr) {
    return static_cast<DWORD>(E_NOINTERFACE);
  }
  module_ = std::move(module);
  fixer_.reset(static_cast<IZSysDocMultiFix*>(object));
  return ERROR_SUCCESS;
}

void SystemFixerClient::UnloadFixer() {
  if (!IsLoaded()) return;
  fixer_->CancelScan();
  fixer_->CancelFix();
  fixer_.reset();
  module_.reset();
  fix_list_ = {};
  fix_entries_.clear();
}

bool SystemFixerClient::Run(auto&& add, auto start, auto cancel) {
  if (!IsLoaded() || !task_ended_) return false;
  ForgetStop();
  fixer_->Reset();
  if (FAILED(add()) || IsStopped() || FAILED((*fixer_.*start)(this))) return false;
  if (task_ended_.Wait() && !IsStopped()) return true;
  (*fixer_.*cancel)();
  return false;
}

bool SystemFixerClient::RunTask(FixerTaskCode code, const wchar_t* text) {
  const ScopeExit end_scan([this] { SetScanning(false); });
  const auto add = [&] {
    SetScanning(true);
    return fixer_->AddScanTask(code, text, 0, 0, 0.0f);
  };
  return Run(add, &IZSysDocMultiFix::StartScan, &IZSysDocMultiFix::CancelScan);
}

bool SystemFixerClient::RunFixTask(const wchar_t* text,
                                   std::vector<ZSysDoctScanResultItem> entries) {
  // The module expects exactly these.
  constexpr uint32_t kSecondFixedValue = 100;
  constexpr float kThirdFixedValue = 1;
  const auto add = [&] {
    fix_entries_ = std::move(entries);
    fix_list_ = {fix_entries_.data(), fix_entries_.data() + fix_entries_.size()};
    return fixer_->AddFixTask(FixerTaskCode::kFix, text, 0, kSecondFixedValue, &fix_list_,
                              kThirdFixedValue);
  };
  return Run(add, &IZSysDocMultiFix::StartFix, &IZSysDocMultiFix::CancelFix);
}

// The flag and the event change together, or a stop could pass for the end of the next task.
void SystemFixerClient::Stop() {
  const ScopedLock lock(lock_);
  stopped_ = true;
  task_ended_.Set();
}

void SystemFixerClient::ForgetStop() {
  const ScopedLock lock(lock_);
  stopped_ = false;
  task_ended_.Reset();
}

bool SystemFixerClient::IsStopped() {
  const ScopedLock lock(lock_);
  return stopped_;
}

void SystemFixerClient::SetScanning(bool scanning) {
  const ScopedLock lock(lock_);
  scanning_ = scanning;
}

void SystemFixerClient::CollectIfScanning(const ZSysDoctScanResultItem& entry) {
  const ScopedLock lock(lock_);
  if (scanning_) GuardEdge([&] { Collect(entry); });
}

HRESULT SystemFixerClient::OnNotify(const wchar_t* event_name, uint32_t /*value*/) {
  GuardEdge([&] {
    if (event_name != nullptr && IsCompletion(event_name)) task_ended_.Set();
  });
  return S_OK;
}

bool SystemFixerClient::IsCompletion(std::wstring_view event_name) const {
  return StartsWithNoCase(event_name, L"ScanComplete");
}

}  // namespace zjunksweep

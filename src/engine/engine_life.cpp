// The engine's life, state and settings.
#include "ScanObject/rogue_soft_scanner.h"
#include "ScanObject/script_scanner.h"
#include "core/deletion/delete_helper.h"
#include "core/deletion/scan_globals.h"
#include "core/log/log.h"
#include "core/platform/scope_exit.h"
#include "core/platform/unique_resource.h"
#include "core/reports/report_settings.h"
#include "engine/junk_sweep_engine.h"
#include "engine/out_values.h"

namespace zjunksweep {

HRESULT ZJunkSweepEngine::Initialize() {
  return GuardEdge(kEngineConfigFailed, [&] {
    ZDeleteHelper::Instance().Init();
    filter_.Start();
    if (!configure_manager_.Load()) {
      ZLOG(kWarning) << L"Trash Configure Manager initialize failed.";
      return kEngineConfigFailed;
    }
    daily_lists_.Take();
    cache_scanner_.Init();
    return S_OK;
  });
}

HRESULT ZJunkSweepEngine::Uninitialize() {
  return GuardEdge(E_FAIL, [&] {
    if (!CanAcceptTask()) return kEngineBusy;
    // The modules are let go also when a save runs out of memory.
    const ScopeExit unload([&] {
      GuardEdge([&] { configure_manager_.Clear(); });
      GuardEdge([&] { filter_.Stop(); });
      GuardEdge([] { ZRogueSoftScanner::Instance().Uninit(); });
      GuardEdge([] { GetScriptScanner().Uninit(); });
      GuardEdge([] { ZDeleteHelper::Instance().Uninit(); });
      host_.SetStopped(false);
    });
    controller_.ClearResults();
    daily_lists_.Release();
    return S_OK;
  });
}

HRESULT ZJunkSweepEngine::Reset() {
  return GuardEdge(E_FAIL, [&] {
    if (!CanAcceptTask()) return kEngineBusy;
    GetReportSettings().BeginPhase(ReportSettings::Phase::kDetection);
    controller_.ClearResults();
    ZRogueSoftScanner::Instance().Reset();
    GetScriptScanner().Reset();
    scan_selection_.clear();
    clean_selection_.clear();
    categories_.clear();
    skipped_items_.clear();
    state_ = EngineState::kIdle;
    host_.SetStopped(false);
    GetReportSettings().StampTime(ReportSettings::Phase::kDetection);
    return S_OK;
  });
}

HRESULT ZJunkSweepEngine::Stop() {
  host_.SetStopped(true);
  cache_scanner_.Stop();
  GuardEdge([] {
    ZRogueSoftScanner::Instance().Stop();
    GetScriptScanner().Stop();
  });
  return S_OK;
}

bool ZJunkSweepEngine::CanAcceptTask() const {
  if (state_ != EngineState::kScanning && state_ != EngineState::kCleaning) return true;
  ZLOG(kWarning) << L"Engine is scanning or cleaning now, could not accept new task";
  return false;
}

HRESULT ZJunkSweepEngine::RunTask(EngineState running, EngineState abandoned,
                                  bool (ZJunkSweepEngine::*task)()) {
  return GuardEdge(E_FAIL, [&] {
    if (!CanAcceptTask()) return kEngineBusy;
    AddRef();
    const UniqueRef<ZJunkSweepEngine> self(this);
    state_ = running;
    const ScopeExit end_busy([&] {
      if (state_ == running) state_ = abandoned;
    });
    if (!(this->*task)()) return E_FAIL;
    return filter_.IsUnreadable() ? kEngineFilterUnreadable : S_OK;
  });
}

HRESULT ZJunkSweepEngine::GetState(EngineState* state) { return WriteRequired(state, state_); }

void ZJunkSweepEngine::SetCallback(IZTrashEngineCallback* callback) { host_.SetCallback(callback); }

ULONG ZJunkSweepEngine::AddRef() { return references_.Increment(); }

ULONG ZJunkSweepEngine::Release() { return references_.Release(this); }

void ZJunkSweepEngine::Destroy() { delete this; }

uint32_t ZJunkSweepEngine::GetVersion() {
  constexpr uint32_t kInterfaceVersion = 2;
  return kInterfaceVersion;
}

HRESULT ZJunkSweepEngine::EnableLayersReport(uint32_t on) {
  GetScanLayersState().enabled = on != 0;
  return S_OK;
}

HRESULT ZJunkSweepEngine::SetIncludeRegistryCategory(uint32_t on) {
  include_registry_category_ = on != 0;
  return S_OK;
}

HRESULT ZJunkSweepEngine::SetUseDiskCache(uint32_t on) {
  use_disk_cache_ = on != 0;
  return S_OK;
}

HRESULT ZJunkSweepEngine::SetCountExcludedSizes(uint32_t on) {
  ZScanGlobals::Instance().SetFlag(on != 0);
  return S_OK;
}

HRESULT ZJunkSweepEngine::Reserved46(uint32_t, uint32_t) { return S_OK; }

}  // namespace zjunksweep

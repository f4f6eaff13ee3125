#include "core/platform/wow64.h"

#include "core/platform/modules.h"

namespace zjunksweep {
namespace {

template <typename... Arguments>
auto FindKernelFunction(const char* name) {
  return FindExport<BOOL(WINAPI*)(Arguments...)>(GetModuleHandleW(L"kernel32"), name);
}

}  // namespace

bool IsWow64() {
  static const bool is_wow64 = [] {
    const auto query = FindKernelFunction<HANDLE, BOOL*>("IsWow64Process");
    BOOL answer = FALSE;
    return query != nullptr && query(GetCurrentProcess(), &answer) && answer;
  }();
  return is_wow64;
}

std::optional<void*> DisableWow64FsRedirection() {
  static const auto disable = FindKernelFunction<void**>("Wow64DisableWow64FsRedirection");
  void* saved = nullptr;
  if (disable == nullptr || !disable(&saved)) return std::nullopt;
  return saved;
}

bool RevertWow64FsRedirection(void* saved) {
  static const auto revert = FindKernelFunction<void*>("Wow64RevertWow64FsRedirection");
  return revert != nullptr && revert(saved);
}

ScopedNoFsRedirection::~ScopedNoFsRedirection() {
  const DWORD error = GetLastError();
  if (saved_) RevertWow64FsRedirection(*saved_);
  SetLastError(error);
}

}  // namespace zjunksweep

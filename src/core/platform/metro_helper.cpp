#include "core/platform/metro_helper.h"

#include <lm.h>

#include <algorithm>
#include <cstdio>
#include <span>

#include "core/log/log.h"
#include "core/platform/os_version.h"
#include "core/platform/privileges.h"
#include "core/platform/processes.h"
#include "core/platform/unique_resource.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

bool PrintFailure(const char* step) {
  std::printf("%s%d\n", step, static_cast<int>(GetLastError()));
  return false;
}

}  // namespace

bool IsSystemUser() {
  wchar_t user[MAX_PATH];
  DWORD length = MAX_PATH;
  if (!GetUserNameW(user, &length)) return false;
  UniqueResource<BYTE*, NetApiBufferFree> buffer;
  DWORD count = 0;
  DWORD total = 0;
  if (NetUserGetLocalGroups(nullptr, user, 0, LG_INCLUDE_INDIRECT, buffer.put(),
                            MAX_PREFERRED_LENGTH, &count, &total) != NERR_Success) {
    return false;
  }
  const std::span groups(reinterpret_cast<const LOCALGROUP_USERS_INFO_0*>(buffer.get()), count);
  return std::ranges::any_of(
      groups, [](const auto& group) { return EqualsNoCase(group.lgrui0_name, L"system"); });
}

bool IsSystemUserCached() {
  static const bool is_system = IsSystemUser();
  return is_system;
}

bool UpdateToken(DWORD process_id) {
  constexpr DWORD kTokenAccess =
      TOKEN_ASSIGN_PRIMARY | TOKEN_DUPLICATE | TOKEN_IMPERSONATE | TOKEN_QUERY | TOKEN_QUERY_SOURCE;
  EnableDebugPrivilege();
  const UniqueHandle process(OpenProcess(PROCESS_ALL_ACCESS, FALSE, process_id));
  if (!process) return PrintFailure("OpenProcess failed. ");
  UniqueHandle token;
  if (!OpenProcessToken(process.get(), kTokenAccess, token.put())) {
    return PrintFailure("OpenProcessToken failed. ");
  }
  UniqueHandle duplicate;
  if (!DuplicateToken(token.get(), SecurityImpersonation, duplicate.put())) {
    return PrintFailure("DuplicateToken failed.");
  }
  return SetThreadToken(nullptr, duplicate.get()) || PrintFailure("SetThreadToken failed.");
}

namespace metro {

bool HasMetroApp() {
  constexpr DWORD kWindows8Major = 6;
  constexpr DWORD kWindows8Minor = 2;
  const auto version = QueryOsVersion();
  if (!version) {
    ZLOG(kWarning) << L"metro::HasMetroApp->GetVersionExW fail";
    return false;
  }
  if (version->dwMajorVersion == kWindows8Major && version->dwMinorVersion >= kWindows8Minor &&
      version->wProductType == VER_NT_WORKSTATION) {
    return true;
  }
  ZLOG(kWarning) << L"metro::HasMetroApp->OS version lower than Win8";
  return false;
}

DWORD _GetWinlogonPid() {
  constexpr int kTries = 16;
  constexpr DWORD kPauseMilliseconds = 100;
  for (int i = 0; i < kTries; ++i) {
    if (const auto id = GetProcessID(L"winlogon.exe")) return *id;
    Sleep(kPauseMilliseconds);
  }
  ZLOG(kWarning) << L"metro::_GetWinlogonPid->GetProcessID failed";
  return 0;
}

DWORD GetWinlogonPidCached() {
  static const DWORD id = _GetWinlogonPid();
  return id;
}

const TokenHelper& TokenHelper::Instance() {
  static const TokenHelper instance;
  return instance;
}

void TokenHelper::Update() const {
  if (!has_metro_apps_) {
    ZLOG(kWarning) << L"metro::TokenHelper::Update->do not have metro app";
  } else if (!UpdateToken(GetWinlogonPidCached())) {
    ZLOG(kWarning) << L"metro::TokenHelper::Update->UpdateToken fail";
  }
}

void TokenHelper::Rollback() const {
  if (has_metro_apps_) {
    SetThreadToken(nullptr, nullptr);
  } else {
    ZLOG(kWarning) << L"metro::TokenHelper::Rollback->do not have metro app";
  }
}

void UpdateTokenUnlessSystem() {
  if (!IsSystemUserCached()) TokenHelper::Instance().Update();
}

void RollbackTokenUnlessSystem() {
  if (!IsSystemUserCached()) TokenHelper::Instance().Rollback();
}

}  // namespace metro

}  // namespace zjunksweep

#include "core/platform/privileges.h"

namespace zjunksweep {

bool EnablePrivilege(const wchar_t* name, HANDLE process) {
  TOKEN_PRIVILEGES privileges{.PrivilegeCount = 1, .Privileges = {{{}, SE_PRIVILEGE_ENABLED}}};
  UniqueHandle token;
  return OpenProcessToken(process, TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put()) &&
         LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid) &&
         AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
}

bool EnableDebugPrivilege(HANDLE process) { return EnablePrivilege(L"SeDebugPrivilege", process); }

ScopedPrivilege::ScopedPrivilege(const wchar_t* name) {
  constexpr DWORD kAccess = TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY;
  if (!OpenThreadToken(GetCurrentThread(), kAccess, TRUE, token_.put()) &&
      !OpenProcessToken(GetCurrentProcess(), kAccess, token_.put())) {
    return;
  }
  TOKEN_PRIVILEGES wanted{.PrivilegeCount = 1, .Privileges = {{{}, SE_PRIVILEGE_ENABLED}}};
  DWORD size = 0;
  // The call succeeds also for a privilege that the token lacks, and then says so.
  is_held_ = LookupPrivilegeValueW(nullptr, name, &wanted.Privileges[0].Luid) &&
             AdjustTokenPrivileges(token_.get(), FALSE, &wanted, sizeof former_, &former_, &size) &&
             GetLastError() == ERROR_SUCCESS;
}

ScopedPrivilege::~ScopedPrivilege() {
  // The former state lists the privilege only when the call changed it.
  if (is_held_ && former_.PrivilegeCount != 0)
    AdjustTokenPrivileges(token_.get(), FALSE, &former_, 0, nullptr, nullptr);
}

}  // namespace zjunksweep

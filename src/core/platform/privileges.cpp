#include "core/platform/privileges.h"

#include "core/platform/unique_resource.h"

namespace zjunksweep {

bool EnablePrivilege(const wchar_t* name, HANDLE process) {
  TOKEN_PRIVILEGES privileges{.PrivilegeCount = 1, .Privileges = {{{}, SE_PRIVILEGE_ENABLED}}};
  UniqueHandle token;
  return OpenProcessToken(process, TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put()) &&
         LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid) &&
         AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
}

bool EnableDebugPrivilege(HANDLE process) { return EnablePrivilege(L"SeDebugPrivilege", process); }

}  // namespace zjunksweep

#include "support/sessions.h"

#include <sddl.h>

namespace zjunksweep {
namespace {

OtherSessions::Processes others;
// The token that the module opened last, and whose process it belongs to.
HANDLE last_token = nullptr;
DWORD last_token_process = 0;

bool Is(DWORD process_id, DWORD other) { return other != 0 && process_id == other; }

BOOL WINAPI SessionOf(DWORD process_id, DWORD* session) {
  if (Is(process_id, others.unreadable)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  *session = Is(process_id, others.service) ? 0 : Is(process_id, others.other_user) ? 2 : 1;
  return TRUE;
}

// A guarded program lets administrators see that it runs, and nothing more.
HANDLE WINAPI OpenGuarded(DWORD access, BOOL inherit, DWORD process_id) {
  if (Is(process_id, others.guarded) &&
      (access & ~(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION)) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return OpenProcess(access, inherit, process_id);
}

BOOL WINAPI OpenTokenOf(HANDLE process, DWORD access, HANDLE* token) {
  const DWORD process_id = GetProcessId(process);
  if (Is(process_id, others.sealed_token)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const BOOL opened = OpenProcessToken(process, access, token);
  last_token = opened ? *token : nullptr;
  last_token_process = process_id;
  return opened;
}

// The account that a process of the others runs under, when it is not the user's.
const wchar_t* AccountOf(DWORD process_id) {
  if (Is(process_id, others.xp_service)) return L"S-1-5-18";
  if (Is(process_id, others.service_account))
    return L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
  if (Is(process_id, others.user_alongside)) return L"S-1-5-21-0-0-0-1001";
  return nullptr;
}

BOOL WINAPI TellUser(HANDLE token, TOKEN_INFORMATION_CLASS kind, void* answer, DWORD size,
                     DWORD* needed) {
  const wchar_t* account = token != nullptr && token == last_token && kind == TokenUser
                               ? AccountOf(last_token_process)
                               : nullptr;
  if (account == nullptr) return GetTokenInformation(token, kind, answer, size, needed);
  PSID sid = nullptr;
  if (!ConvertStringSidToSidW(account, &sid)) return FALSE;
  *needed = sizeof(TOKEN_USER) + GetLengthSid(sid);
  const bool fits = size >= *needed;
  if (fits) {
    auto* user = static_cast<TOKEN_USER*>(answer);
    user->User = {user + 1, 0};
    CopySid(GetLengthSid(sid), user + 1, sid);
  }
  LocalFree(sid);
  SetLastError(fits ? ERROR_SUCCESS : ERROR_INSUFFICIENT_BUFFER);
  return fits;
}

}  // namespace

OtherSessions::OtherSessions(HMODULE module, Processes processes)
    : sessions_(module, "ProcessIdToSessionId", SessionOf),
      processes_(module, "OpenProcess", OpenGuarded),
      tokens_(module, "OpenProcessToken", OpenTokenOf),
      users_(module, "GetTokenInformation", TellUser) {
  others = processes;
}

}  // namespace zjunksweep

#include "support/sessions.h"

namespace zjunksweep {
namespace {

OtherSessions::Processes others;
// The token of `others.xp_service` that the module opened last.
HANDLE xp_service_token = nullptr;

BOOL WINAPI SessionOf(DWORD process_id, DWORD* session) {
  if (process_id == others.unreadable) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  *session = process_id == others.service ? 0 : process_id == others.other_user ? 2 : 1;
  return TRUE;
}

BOOL WINAPI OpenTokenOf(HANDLE process, DWORD access, HANDLE* token) {
  const BOOL opened = OpenProcessToken(process, access, token);
  xp_service_token = opened && GetProcessId(process) == others.xp_service ? *token : nullptr;
  return opened;
}

BOOL WINAPI TellUser(HANDLE token, TOKEN_INFORMATION_CLASS kind, void* answer, DWORD size,
                     DWORD* needed) {
  if (token == nullptr || token != xp_service_token || kind != TokenUser)
    return GetTokenInformation(token, kind, answer, size, needed);
  *needed = sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE;
  if (size < *needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* user = static_cast<TOKEN_USER*>(answer);
  user->User = {user + 1, 0};
  DWORD sid_size = SECURITY_MAX_SID_SIZE;
  return CreateWellKnownSid(WinLocalSystemSid, nullptr, user->User.Sid, &sid_size);
}

}  // namespace

OtherSessions::OtherSessions(HMODULE module, Processes processes)
    : sessions_(module, "ProcessIdToSessionId", SessionOf),
      tokens_(module, "OpenProcessToken", OpenTokenOf),
      users_(module, "GetTokenInformation", TellUser) {
  others = processes;
}

}  // namespace zjunksweep

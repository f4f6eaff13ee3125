#include "core/platform/processes.h"

#include <tlhelp32.h>

#include <algorithm>

#include "core/platform/unique_resource.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

// Whose a process is, from its token: the user whose account it runs under, which the elevated and
// the ordinary token of one logon share, and the session it runs in.
struct ProcessOwner {
  std::vector<BYTE> user;
  DWORD session = 0;
};

std::optional<ProcessOwner> ReadOwner(HANDLE process) {
  UniqueHandle token;
  struct {
    TOKEN_USER user;
    BYTE room_for_sid[SECURITY_MAX_SID_SIZE];
  } answer;
  DWORD session = 0;
  DWORD size = 0;
  // The handle keeps the process's id from going to another process meanwhile.
  if (!ProcessIdToSessionId(GetProcessId(process), &session) ||
      !OpenProcessToken(process, TOKEN_QUERY, token.put()) ||
      !GetTokenInformation(token.get(), TokenUser, &answer, sizeof answer, &size) ||
      !IsValidSid(answer.user.User.Sid)) {
    return std::nullopt;
  }
  const auto* user = static_cast<const BYTE*>(answer.user.User.Sid);
  return ProcessOwner{{user, user + GetLengthSid(answer.user.User.Sid)}, session};
}

// Services run under the system's own accounts (S-1-5-18 to S-1-5-20) or under accounts of their
// own (S-1-5-80 and the other virtual accounts). People's accounts of this machine and of domains
// are S-1-5-21 ones, and those of other authorities are no services either.
bool IsServiceAccount(const std::vector<BYTE>& user) {
  const auto sid = const_cast<BYTE*>(user.data());
  const SID_IDENTIFIER_AUTHORITY nt_authority = SECURITY_NT_AUTHORITY;
  return std::ranges::equal(GetSidIdentifierAuthority(sid)->Value, nt_authority.Value) &&
         (*GetSidSubAuthorityCount(sid) == 0 ||
          *GetSidSubAuthority(sid, 0) != SECURITY_NT_NON_UNIQUE);
}

}  // namespace

std::vector<RunningProcess> ListProcesses() {
  std::vector<RunningProcess> processes;
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{sizeof entry};
  if (!snapshot || !Process32FirstW(snapshot.get(), &entry)) return processes;
  do {
    processes.push_back({entry.th32ProcessID, entry.szExeFile});
  } while (Process32NextW(snapshot.get(), &entry));
  return processes;
}

bool IsHostUsersOwn(HANDLE process) {
  const std::optional<ProcessOwner> owner = ReadOwner(process);
  const std::optional<ProcessOwner> host = ReadOwner(GetCurrentProcess());
  return owner && host && owner->session == host->session && owner->user == host->user &&
         !IsServiceAccount(owner->user);
}

std::optional<DWORD> GetProcessID(std::wstring_view executable_name) {
  if (executable_name.empty()) return std::nullopt;
  for (const RunningProcess& process : ListProcesses()) {
    if (EqualsNoCase(process.executable_name, executable_name)) return process.id;
  }
  return std::nullopt;
}

}  // namespace zjunksweep

#include "core/platform/processes.h"

#include <tlhelp32.h>

#include "core/platform/unique_resource.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

// Services have a session of their own since Windows Vista. On XP they share session 0 with the
// user who logged on first, and are known by their accounts. Nothing when the user cannot be read.
std::optional<bool> RunsAsService(DWORD process_id) {
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, process_id));
  UniqueHandle token;
  struct {
    TOKEN_USER user;
    BYTE room_for_sid[SECURITY_MAX_SID_SIZE];
  } answer;
  DWORD size = 0;
  if (!process || !OpenProcessToken(process.get(), TOKEN_QUERY, token.put()) ||
      !GetTokenInformation(token.get(), TokenUser, &answer, sizeof answer, &size)) {
    return std::nullopt;
  }
  PSID user = answer.user.User.Sid;
  return IsWellKnownSid(user, WinLocalSystemSid) || IsWellKnownSid(user, WinLocalServiceSid) ||
         IsWellKnownSid(user, WinNetworkServiceSid);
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

bool IsInOwnSession(DWORD process_id) {
  DWORD own_session = 0;
  DWORD session = 0;
  return ProcessIdToSessionId(GetCurrentProcessId(), &own_session) &&
         ProcessIdToSessionId(process_id, &session) && session == own_session &&
         RunsAsService(process_id) == false;
}

std::optional<DWORD> GetProcessID(std::wstring_view executable_name) {
  if (executable_name.empty()) return std::nullopt;
  for (const RunningProcess& process : ListProcesses()) {
    if (EqualsNoCase(process.executable_name, executable_name)) return process.id;
  }
  return std::nullopt;
}

}  // namespace zjunksweep

#include "ResultObject/rule_processes.h"

#include "core/platform/win32.h"

#include <algorithm>
#include <vector>

#include "core/log/log.h"
#include "core/platform/processes.h"
#include "core/platform/unique_resource.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

std::vector<RunningProcess> FindProcesses(std::span<const std::wstring> names) {
  if (names.empty()) return {};
  std::vector<RunningProcess> processes = ListProcesses();
  if (processes.empty()) ZLOG(kInfo) << L"Enum process failed. Err: " << GetLastError();
  std::erase_if(processes, [&](const RunningProcess& process) {
    return std::ranges::none_of(names, [&](const std::wstring& name) {
      return EqualsNoCase(process.executable_name, name);
    });
  });
  return processes;
}

// True also for a process that is gone, and for one that is not the host's user's to end.
bool KillProcess(DWORD id) {
  const UniqueHandle process(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, id));
  // That is the error for a process which is gone already.
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
  if (!IsHostUsersOwn(process.get())) return true;
  DWORD exit_code = 0;
  GetExitCodeProcess(process.get(), &exit_code);
  return TerminateProcess(process.get(), exit_code);
}

}  // namespace

bool IsRuleProcessRunning(std::span<const std::wstring> names) {
  return !FindProcesses(names).empty();
}

void KillRuleProcesses(std::span<const std::wstring> names) {
  for (const RunningProcess& process : FindProcesses(names)) {
    if (process.id != GetCurrentProcessId() && !KillProcess(process.id))
      ZLOG(kInfo) << L"KillProcess failed. Pid: " << process.id << L" Err: " << GetLastError();
  }
}

}  // namespace zjunksweep

#include "core/platform/processes.h"

#include <tlhelp32.h>

#include "core/platform/unique_resource.h"
#include "core/text/letter_case.h"

namespace zjunksweep {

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

std::optional<DWORD> GetProcessID(std::wstring_view executable_name) {
  if (executable_name.empty()) return std::nullopt;
  for (const RunningProcess& process : ListProcesses()) {
    if (EqualsNoCase(process.executable_name, executable_name)) return process.id;
  }
  return std::nullopt;
}

}  // namespace zjunksweep

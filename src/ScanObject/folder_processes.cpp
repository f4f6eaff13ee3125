/*
 * Ends running programs whose file lies under one of the given folders. A process is first judged
 * by its id, then opened, and then tested by program path and by owner; failing at one step leaves
 * it running.
 */
#include "ScanObject/folder_processes.h"

#include "core/platform/win32.h"

#include <psapi.h>

#include <algorithm>

#include "core/files/normal_path.h"
#include "core/platform/processes.h"
#include "core/platform/system_text.h"
#include "core/platform/unique_resource.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

bool MayBeEnded(DWORD process_id) {
  constexpr DWORD kIdleProcess = 0;
  constexpr DWORD kSystemProcess = 4;
  return process_id != kIdleProcess && process_id != kSystemProcess &&
         process_id != GetCurrentProcessId();
}

bool RunsFromInside(HANDLE process, std::span<const std::wstring> folders) {
  const auto program = NormalizePath(QuerySystemText([&](wchar_t* buffer, DWORD size) {
    return GetModuleFileNameExW(process, nullptr, buffer, size);
  }));
  return program && std::ranges::any_of(folders, [&](const std::wstring& folder) {
           // The added backslash keeps the folder C:\App from matching C:\Apple\x.exe.
           return StartsWithNoCase(*program, folder + L'\\');
         });
}

}  // namespace

void KillProcessesByPath(std::span<const std::wstring> folders) {
  // Reading the module's path takes the query and read rights, and ending the process takes the
  // first. A process that refuses them is skipped.
  constexpr DWORD kAccess = PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;
  for (const RunningProcess& running : ListProcesses()) {
    if (!MayBeEnded(running.id)) continue;
    const UniqueHandle process(OpenProcess(kAccess, FALSE, running.id));
    if (process && RunsFromInside(process.get(), folders) && IsHostUsersOwn(process.get()))
      TerminateProcess(process.get(), 0);
  }
}

}  // namespace zjunksweep

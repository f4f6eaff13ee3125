#pragma once

#include "core/platform/win32.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zjunksweep {

struct RunningProcess {
  DWORD id = 0;
  std::wstring executable_name;
};

// Empty, with the last error set, when the list cannot be read.
std::vector<RunningProcess> ListProcesses();
// Whether the host may end a process that it holds with the right to query information: one of
// the host's own user in the host's own session, and never a service's. False also when that
// cannot be read. Judged on the handle, so it stays true of the process that the handle holds.
bool IsHostUsersOwn(HANDLE process);

// The first process with this executable name, in any case.
std::optional<DWORD> GetProcessID(std::wstring_view executable_name);

}  // namespace zjunksweep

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
// Whether a process is one of the caller's own session: never a service's, nor another user's.
// False also when that cannot be read.
bool IsInOwnSession(DWORD process_id);

// The first process with this executable name, in any case.
std::optional<DWORD> GetProcessID(std::wstring_view executable_name);

}  // namespace zjunksweep

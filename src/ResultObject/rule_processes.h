// The programs that an item names by their executable files, in any case of letters, among those of
// the host's own session.
#pragma once

#include <span>
#include <string>

namespace zjunksweep {

// False also when the processes cannot be listed.
bool IsRuleProcessRunning(std::span<const std::wstring> names);

// Never ends the host's own process, and does not wait for the others to end.
void KillRuleProcesses(std::span<const std::wstring> names);

}  // namespace zjunksweep

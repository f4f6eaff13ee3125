// The programs that an item names by their executable files, in any case of letters.
#pragma once

#include <span>
#include <string>

namespace zjunksweep {

// Whoever runs them and in whichever session. False when the processes cannot be listed.
bool IsRuleProcessRunning(std::span<const std::wstring> names);

// Ends only those of the host's own user in the host's own session (`IsHostUsersOwn`), never the
// host itself, and does not wait for them to end.
void KillRuleProcesses(std::span<const std::wstring> names);

}  // namespace zjunksweep

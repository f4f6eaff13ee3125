#pragma once

#include <span>
#include <string>

namespace zjunksweep {

// Ends the programs of the host's own user and session (`IsHostUsersOwn`) that lie inside these
// folders from `NormalizeOrdinaryPath`, without waiting for them. Never ends the host.
void KillProcessesByPath(std::span<const std::wstring> folders);

}  // namespace zjunksweep

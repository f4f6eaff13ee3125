// The places that the system-fixer module reports, which are not taken on trust.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zjunksweep {

// The normalised path. Nothing when it is not absolute, or is a root or a special folder.
std::optional<std::wstring> AdmitReportedPath(std::wstring_view path);

// Ends the programs that lie inside these admitted folders, without waiting for them. Never ends
// the host.
void KillProcessesByPath(std::span<const std::wstring> folders);

}  // namespace zjunksweep

#pragma once

#include "core/platform/win32.h"

namespace zjunksweep {

// True also when the token does not hold the privilege, as the system reports it.
bool EnablePrivilege(const wchar_t* name, HANDLE process = GetCurrentProcess());
bool EnableDebugPrivilege(HANDLE process = GetCurrentProcess());

}  // namespace zjunksweep

// The client of zvapi.dll. There is one for the process: whoever unloads it does so for all.
#pragma once

#include "core/platform/win32.h"

#include <string>

namespace zjunksweep {

// S_OK also when it is loaded already.
HRESULT LoadApiModule();
// E_INVALIDARG when it is not loaded.
HRESULT UnloadApiModule();

// The module's delete function, or the system's while there is none.
bool DeleteViaApi(const std::wstring& path);

}  // namespace zjunksweep

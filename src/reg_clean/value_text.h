// The texts of registry values, as the checks read them. Variables are not expanded.
#pragma once

#include "core/platform/win32.h"

#include <string>

#include "core/registry/reg_key.h"
#include "reg_clean/reg_clean_record.h"

namespace zjunksweep {

// At most the first 4095 characters. Empty for a value that cannot be read or is not text.
std::wstring ReadRegStringValue(HKEY root, const std::wstring& path, const std::wstring& name,
                                RegView view);
std::wstring GetValuePathResolved(const RegScanLocation& location);

}  // namespace zjunksweep

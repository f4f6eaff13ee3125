#pragma once

#include <string>
#include <vector>

namespace zjunksweep {

// The whole value, however long; empty when it is missing. A path that is not absolute names no
// file.
std::wstring ReadIniText(const std::wstring& path, const wchar_t* section, const wchar_t* key);
void WriteIniText(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                  const std::wstring& value);

}  // namespace zjunksweep

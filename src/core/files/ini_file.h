#pragma once

#include <string>
#include <vector>

namespace zjunksweep {

// The whole value, however long; empty when it is missing. A path that is not absolute names no
// file.
std::wstring ReadIniText(const std::wstring& path, const wchar_t* section, const wchar_t* key);
// The names of a section's keys, in the order of the file.
std::vector<std::wstring> ReadIniKeys(const std::wstring& path, const wchar_t* section);
void WriteIniText(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                  const std::wstring& value);

}  // namespace zjunksweep

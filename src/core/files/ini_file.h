#pragma once

#include <string>
#include <vector>

namespace zjunksweep {

// The whole value, however long; empty when it is missing. A path that is not absolute names no
// file.
std::wstring ReadIniText(const std::wstring& path, const wchar_t* section, const wchar_t* key);
// Whether the system reads the key through the machine's IniFileMapping from the user's hive, in
// place of the file, as it does for most sections of win.ini.
bool IsMappedToUsersHive(const std::wstring& path, const std::wstring& section,
                         const std::wstring& key);
void WriteIniText(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                  const std::wstring& value);

}  // namespace zjunksweep

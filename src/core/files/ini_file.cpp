#include "core/files/ini_file.h"

#include "core/platform/win32.h"

#include "core/files/path_text.h"
#include "core/platform/system_text.h"
#include "core/text/strings.h"

namespace zjunksweep {

std::wstring ReadIniText(const std::wstring& path, const wchar_t* section, const wchar_t* key) {
  if (!IsAbsolutePath(path)) return {};
  return QuerySystemText([&](wchar_t* buffer, DWORD size) {
    return GetPrivateProfileStringW(section, key, L"", buffer, size, path.c_str());
  });
}

std::vector<std::wstring> ReadIniKeys(const std::wstring& path, const wchar_t* section) {
  if (!IsAbsolutePath(path)) return {};
  for (std::wstring list(MAX_PATH, L'\0');; list.resize(list.size() * 2)) {
    const DWORD length =
        GetPrivateProfileStringW(section, nullptr, L"", list.data(), list.size(), path.c_str());
    if (length == 0) return {};
    // A list that was cut off fills the buffer but for its two closing zeros.
    if (length + 2 < list.size()) return SplitTextAtChar(list.substr(0, length - 1), L'\0');
  }
}

void WriteIniText(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                  const std::wstring& value) {
  WritePrivateProfileStringW(section, key, value.c_str(), path.c_str());
}

}  // namespace zjunksweep

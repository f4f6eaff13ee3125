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

void WriteIniText(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                  const std::wstring& value) {
  WritePrivateProfileStringW(section, key, value.c_str(), path.c_str());
}

}  // namespace zjunksweep

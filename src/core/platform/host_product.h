// Which product has loaded the library.
#pragma once

#include <string>

namespace zjunksweep {

enum class HostProduct { kOther = 0, kFirstProductCleaner = 1, kSecondProductCleaner = 2 };

// The value under HKEY_LOCAL_MACHINE that names a product's folder.
struct InstallFolderValue {
  const wchar_t* key;
  const wchar_t* name;
};
InstallFolderValue GetInstallFolderValue(HostProduct product);

bool IsHostFirstProductCleaner(const std::wstring& host_path);
bool IsHostSecondProductCleaner(const std::wstring& host_path);
HostProduct DetectHostProduct();

// Detected once, when the library is loaded.
HostProduct GetHostProduct();

}  // namespace zjunksweep

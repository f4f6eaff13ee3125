#include "core/files/drives.h"

#include "core/platform/win32.h"

#include <utility>

namespace zjunksweep {

std::vector<std::wstring> GetFixedDrives() {
  std::vector<std::wstring> roots;
  const DWORD present = GetLogicalDrives();
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
    if ((present >> (letter - L'A') & 1) == 0) continue;
    std::wstring root = {letter, L':', L'\\'};
    if (GetDriveTypeW(root.c_str()) == DRIVE_FIXED) roots.push_back(std::move(root));
  }
  return roots;
}

std::vector<std::wstring> GetFixedDriveNames() {
  std::vector<std::wstring> names = GetFixedDrives();
  for (std::wstring& name : names) name.pop_back();
  return names;
}

}  // namespace zjunksweep

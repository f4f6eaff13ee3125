#pragma once

#include <string>
#include <vector>

namespace zjunksweep {

// The roots of the fixed drives, such as "C:\", in the order of their letters.
std::vector<std::wstring> GetFixedDrives();
// The same without their backslashes, such as "C:".
std::vector<std::wstring> GetFixedDriveNames();

}  // namespace zjunksweep

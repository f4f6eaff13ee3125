#pragma once

#include <string>
#include <vector>

namespace zjunksweep {

// The roots of the fixed drives, such as "C:\", in the order of their letters.
std::vector<std::wstring> GetFixedDrives();

}  // namespace zjunksweep

#pragma once

#include <string_view>

namespace zjunksweep {

enum class AppPackageAge { kNoPackage = 0, kOutdated = 1, kCurrent = 2 };

// Compares the version in the name of a package's folder with the one in `current_version`, a
// resource reference such as "@{Name_1.2.3.4_x86__id?ms-resource://...}". Only a package of the
// same name and publisher can be outdated; any other is taken as current, and so left alone.
AppPackageAge CompareAppPackageVersion(std::wstring_view folder, std::wstring_view current_version);

}  // namespace zjunksweep

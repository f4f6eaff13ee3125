#pragma once

#include "core/platform/win32.h"

#include <optional>

namespace zjunksweep {

enum class OsVersionType {
  kUnknown = 0,
  kWindows95Or98 = 1,
  kWindowsMe = 2,
  kWindows2000 = 3,
  kWindowsNt4 = 4,
  kServer2003 = 5,  // and 64-bit XP
  kXp = 6,
  kVista = 7,
  kWindows7 = 8,
  kServer2008 = 9,
  kWindows8 = 10,
  kWindows81 = 11,
};

enum class OsBitness { k32Bit = 1, k64Bit = 2 };

std::optional<OSVERSIONINFOEXW> QueryOsVersion();
OsVersionType ClassifyOsVersion(const OSVERSIONINFOEXW& version);
OsVersionType GetOsVersionType();
OsBitness GetOsBitness();

}  // namespace zjunksweep

#include "core/platform/os_version.h"

namespace zjunksweep {

std::optional<OSVERSIONINFOEXW> QueryOsVersion() {
  for (const DWORD size : {sizeof(OSVERSIONINFOEXW), sizeof(OSVERSIONINFOW)}) {
    OSVERSIONINFOEXW version{size};
    if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version))) return version;
  }
  return std::nullopt;
}

OsVersionType ClassifyOsVersion(const OSVERSIONINFOEXW& version) {
  using enum OsVersionType;
  if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
    constexpr WORD kMeVersion = 0x045A;
    return HIWORD(version.dwBuildNumber) < kMeVersion ? kWindows95Or98 : kWindowsMe;
  }
  if (version.dwPlatformId != VER_PLATFORM_WIN32_NT) return kUnknown;
  constexpr DWORD kLastNt4Major = 4;
  if (version.dwMajorVersion <= kLastNt4Major) return kWindowsNt4;

  static constexpr struct {
    DWORD major, minor;
    OsVersionType workstation, server;
  } kVersions[] = {
      {5, 0, kWindows2000, kWindows2000}, {5, 1, kXp, kXp},
      {5, 2, kServer2003, kServer2003},   {6, 0, kVista, kServer2008},
      {6, 1, kWindows7, kServer2008},     {6, 2, kWindows8, kUnknown},
      {6, 3, kWindows81, kUnknown},
  };
  for (const auto& known : kVersions) {
    if (known.major != version.dwMajorVersion || known.minor != version.dwMinorVersion) continue;
    return version.wProductType == VER_NT_WORKSTATION ? known.workstation : known.server;
  }
  return kUnknown;
}

OsVersionType GetOsVersionType() {
  const auto version = QueryOsVersion();
  return version ? ClassifyOsVersion(*version) : OsVersionType::kUnknown;
}

OsBitness GetOsBitness() {
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_IA64:
    case PROCESSOR_ARCHITECTURE_ALPHA64:
    case PROCESSOR_ARCHITECTURE_AMD64: return OsBitness::k64Bit;
    default: return OsBitness::k32Bit;
  }
}

}  // namespace zjunksweep

#include "core/platform/win32.h"

#include <shlobj.h>

#include "core/files/file_status.h"
#include "core/files/path_text.h"
#include "core/platform/app_package.h"
#include "core/platform/clock.h"
#include "core/platform/environment.h"
#include "core/platform/host_paths.h"
#include "core/platform/host_product.h"
#include "core/platform/metro_helper.h"
#include "core/platform/modules.h"
#include "core/platform/os_version.h"
#include "core/platform/processes.h"
#include "core/platform/wow64.h"
#include "core/text/letter_case.h"
#include "support/files.h"
#include "support/library.h"
#include "support/process_usage.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

TEST_CASE("the host product is recognised by its install folder") {
  const TestKey first(HKEY_LOCAL_MACHINE, L"Software\\Plexo");
  const TestKey second(HKEY_LOCAL_MACHINE, L"Software\\Brellix");
  first.Set({}, L"Install Path", TextValue(L"C:\\Plexo\\"));
  second.Set(L"Quonda", L"AppPath", TextValue(L"C:\\Quonda", REG_EXPAND_SZ));
  CHECK(IsHostFirstProductCleaner(L"c:\\plexo\\ZCLEAR\\zcleaner.exe"));
  CHECK_FALSE(IsHostFirstProductCleaner(L"C:\\Plexo\\zclear\\other.exe"));
  CHECK(IsHostSecondProductCleaner(L"C:\\Quonda\\vorta\\zcleaner.exe"));
  CHECK(DetectHostProduct() == HostProduct::kOther);
  first.Set({}, L"Install Path", TextValue(L"C:\\Plexo", REG_BINARY));
  CHECK_FALSE(IsHostFirstProductCleaner(L"C:\\Plexo\\zclear\\zcleaner.exe"));
}

TEST_CASE("the running system is classified @winxp @win7 @win8") {
  using enum OsVersionType;
  const std::wstring host(PathFileName(GetModulePath(nullptr)));
  const OsVersionType xp = IsWow64() ? kServer2003 : kXp;
  CHECK(GetOsVersionType() == (host == L"winxp.exe"  ? xp
                               : host == L"win7.exe" ? kWindows7
                                                     : kWindows8));
  CHECK(metro::HasMetroApp() == (host == L"win8.exe"));
  CHECK((GetOsBitness() == OsBitness::k64Bit) == PathExists(L"C:\\windows\\syswow64"));

  const auto classify = [](DWORD major, DWORD minor, BYTE product) {
    return ClassifyOsVersion({.dwMajorVersion = major,
                              .dwMinorVersion = minor,
                              .dwPlatformId = VER_PLATFORM_WIN32_NT,
                              .wProductType = product});
  };
  CHECK(classify(6, 3, VER_NT_WORKSTATION) == kWindows81);
  CHECK(classify(6, 1, VER_NT_SERVER) == kServer2008);
  CHECK(classify(6, 2, VER_NT_SERVER) == kUnknown);
  CHECK(classify(10, 0, VER_NT_WORKSTATION) == kUnknown);
}

TEST_CASE("file-system redirection comes back on") {
  const std::wstring native_only = L"C:\\windows\\system32\\native only.txt";
  {
    const ScopedNoFsRedirection native_view;
    MakeFile(native_only);
  }
  CHECK(PathExists(native_only) == !IsWow64());
  const ScopedNoFsRedirection native_view;
  CHECK(DeleteFileW(native_only.c_str()));
}

TEST_CASE("a module is searched for in the host's folder, never along PATH or in the current one") {
  InstallFromStock(L"zvapi.dll", WorkPath(L"planted\\zvapi.dll"));
  SetCurrentDirectoryW(WorkPath(L"planted").c_str());
  for (const std::wstring& path : {std::wstring(L".;;..\\planted"), WorkPath(L"planted")}) {
    SetEnvironmentVariableW(L"PATH", path.c_str());
    CHECK_FALSE(LoadModuleBySearch(L"zvapi.dll"));
  }
  const std::wstring own = InstallFromStock(L"zvapi.dll");
  CHECK(GetModulePath(LoadModuleBySearch(L"zvapi.dll").get()) == own);
}

TEST_CASE("a leading path variable is expanded") {
  const std::wstring long_folder = L"C:\\" + std::wstring(600, L'x');
  SetEnvironmentVariableW(L"CACHE", L"C:\\cache\\");
  SetEnvironmentVariableW(L"LONG", long_folder.c_str());
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"%cache%\\a", L"C:\\cache\\a"},
      {L"%CACHE%xa", L"C:\\cache\\a"},
      {L"%LONG%", long_folder + L'\\'},
      {L"%Ravo_Install%\\data", HostPath(L"data")},
      {L"%RAVO_ENUM%", L""},
      {L"%ravo_enum%\\a", L"%ravo_enum%\\a"},
      {L"a\\%CACHE%", L"a\\%CACHE%"},
      {L"%CACHE", L"%CACHE"},
  };
  for (const auto& [path, expanded] : cases) CHECK(ExpandPathVariable(path) == expanded);
  CHECK(ExpandEnvironment(L"%LONG%\\%none%") == long_folder + L"\\%none%");
}

TEST_CASE("the machine's variables are the machine's, whatever the environment says") {
  const std::wstring windows = GetWindowsFolder();
  const std::wstring temp = GetMachineValue(L"TEMP");
  for (const wchar_t* name : {L"SystemRoot", L"windir", L"TEMP", L"ProgramFiles", L"ZJS_USERS"})
    SetEnvironmentVariableW(name, L"C:\\users");
  CHECK(GetMachineValue(L"systemroot") == windows);
  CHECK(GetMachineValue(L"SystemDrive") == windows.substr(0, 2));
  CHECK(StartsWithNoCase(temp, windows));
  CHECK(GetMachineValue(L"ProgramFiles") == GetShellFolder(CSIDL_PROGRAM_FILES));
  CHECK(GetMachineValue(L"ZJS_USERS").empty());
  CHECK(ExpandEnvironment(L"%windir%\\%1 %ZJS_USERS%%TEMP%", VariableSource::kMachine) ==
        windows + L"\\%1 %ZJS_USERS%" + temp);

  for (const std::wstring_view text : {L"%ZJS%", L"a%b%c", L"\"%1\" %ZJS(x86)%"}) {
    CAPTURE(text);
    CHECK(HoldsVariable(text));
  }
  for (const std::wstring_view text :
       {L"%", L"%%", L"\"%1\" \"%2\"", L"%1,%2", L"%~dp0%", L"%a b%"}) {
    CAPTURE(text);
    CHECK_FALSE(HoldsVariable(text));
  }
}

TEST_CASE("the user-data file is created when it is missing") {
  CHECK_FALSE(LocateDataFile(L"data").exists);
  CHECK(ZTrashUtil::Instance().user_data_path() == HostPath(L"ztrashud.dat"));
  CHECK(LocateDataFile(L"ztrashud.dat").exists);
}

TEST_CASE("two days are calendar days, also after 2038") {
  constexpr int64_t kNewYear2040 = 2'208'988'800;
  const SYSTEMTIME third_of_january{.wYear = 2040, .wMonth = 1, .wDay = 3, .wHour = 23};
  CHECK(IsWithinTwoDays(kNewYear2040, third_of_january));
  CHECK_FALSE(IsWithinTwoDays(kNewYear2040 - 1, third_of_january));
  CHECK_FALSE(IsWithinTwoDays(INT64_MAX, third_of_january));
}

TEST_CASE("age limits") {
  const struct {
    AgeLimits limits;
    int64_t age_in_seconds;
    bool admitted;
  } cases[] = {
      {{60, -1}, 3600, true}, {{60, -1}, 3599, false}, {{0, 60}, 3599, true},
      {{0, 60}, 3600, false}, {{-1, 60}, 9999, true},  {{-5, -1}, 9999, false},
      {{1, -5}, 9999, true},  {{1, -1}, -9999, false}, {{0, 60}, -9999, true},
  };
  const uint64_t now = NowTicks();
  for (const auto& c : cases) {
    CAPTURE(&c - cases);
    CHECK(c.limits.Admit(now - c.age_in_seconds * kTicksPerSecond, now) == c.admitted);
  }
}

TEST_CASE("app packages are compared by the numbers of their versions") {
  using enum AppPackageAge;
  const std::wstring current = L"@{App_1.10.0.0_x86__id?ms-resource://x}";
  CHECK(CompareAppPackageVersion(L"C:\\Apps\\App_1.2.3.4_x86__id\\", current) == kOutdated);
  CHECK(CompareAppPackageVersion(L"C:\\Apps\\App_1.10.0.0_x86__id", current) == kCurrent);
  CHECK(CompareAppPackageVersion(L"C:\\Apps\\App_2.0.0.0_x86__id", current) == kCurrent);
  CHECK(CompareAppPackageVersion(L"C:\\Apps\\App_1.2.3.4.5_x86__id", current) == kCurrent);
  CHECK(CompareAppPackageVersion(L"C:\\App_1.2.3.4_x\\Data", current) == kNoPackage);
  CHECK(CompareAppPackageVersion(L"App_1.2.3.4_x86__id", L"App_1.10.0.0_x86__id") == kNoPackage);
  CHECK(CompareAppPackageVersion(L"C:\\Apps\\app_1.2.3.4_x64__ID", current) == kOutdated);
  for (const wchar_t* other : {L"AppEditor_1.2.3.4_x86__id", L"App_1.2.3.4_x86__other"})
    CHECK(CompareAppPackageVersion(other, current) == kCurrent);
}

TEST_CASE("the app token is winlogon's, and no look-alike's @win8") {
  const ChildProcess impostor = ChildProcess::Idle(WorkPath(L"winlogon.exe.x"));
  CHECK_FALSE(GetProcessID(L"winlogon.exe"));
  const ChildProcess winlogon = ChildProcess::Idle(WorkPath(L"WinLogon.exe"));
  {
    const metro::ScopedAppToken token;
    CHECK(IsImpersonating());
  }
  CHECK_FALSE(IsImpersonating());
  CHECK(metro::GetWinlogonPidCached() == winlogon.id());
}

TEST_CASE("without winlogon the app token is only logged @win7 @win8") {
  const metro::ScopedAppToken token;
  CHECK_FALSE(IsImpersonating());
  CHECK(ReadLog() == (GetOsVersionType() == OsVersionType::kWindows8
                          ? Texts{L"metro::_GetWinlogonPid->GetProcessID failed",
                                  L"metro::TokenHelper::Update->UpdateToken fail"}
                          : Texts{L"metro::HasMetroApp->OS version lower than Win8",
                                  L"metro::TokenHelper::Update->do not have metro app"}));
}

}  // namespace

}  // namespace zjunksweep

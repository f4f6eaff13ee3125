#include "reg_clean/checks/file_presence.h"

#include "core/files/file_status.h"
#include "core/platform/environment.h"
#include "core/platform/scope_exit.h"
#include "core/platform/wow64.h"
#include "core/text/letter_case.h"
#include "reg_clean/scan_statistics.h"
#include "scan_fixture.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/library.h"

namespace zjunksweep {
namespace {

using enum RegView;

// A value of the user's hive, written by a program of the kind that `view` tells.
RegScanLocation UsersValue(RegView view) { return {.root = HKEY_CURRENT_USER, .view = view}; }

TEST_CASE("the forms in which a text names a file") {
  const SuiteKey suite;
  suite.SetLogLevel(0);
  const std::wstring file = MakeFile(WorkPath(L"a b.exe"));
  const std::wstring network = LR"(\\server\share\a.exe)";
  for (const std::wstring& text :
       Texts{file, L'"' + file + L"\" /a", file + L",-1", L" \t" + file, L"FILE:///" + file,
             L"%windir%\\notepad.exe", L"kernel32.dll", L"win.ini", WorkPath(), network,
             L"http://host/a", L"file:///http://host/a", L" ", L"C:\\" + std::wstring(648, L'a')}) {
    CAPTURE(text);
    CHECK_FALSE(IsFileMissing(text, UsersValue(kDefault)));
  }
  for (const std::wstring& text :
       Texts{L"", L"zj", L"zjs.dll", kGoneFile, L'"' + kGoneFile + L'"', L"file:///" + kGoneFile,
             L"%windir%\\zjs.exe", L"C:\\" + std::wstring(647, L'a')}) {
    CAPTURE(text);
    CHECK(IsFileMissing(text, UsersValue(kDefault)));
  }
  CHECK(ReadLog() ==
        Texts{LR"(reg::CRegistryData::GetFileAttributes->start with \\, file: )" + network});
}

TEST_CASE("an answer holds for one mode and one scan") {
  CHECK(IsFileMissing(L"win.ini", UsersValue(kDefault), FileTestMode::kFolder));
  CHECK_FALSE(IsFileMissing(L"win.ini", UsersValue(kDefault), FileTestMode::kFile));

  CHECK(IsFileMissing(WorkPath(L"LATE"), UsersValue(kDefault)));
  const std::wstring late = MakeFile(WorkPath(L"late"));
  CHECK(IsFileMissing(late, UsersValue(kDefault)));
  ReportRegScanStatistics();
  CHECK_FALSE(IsFileMissing(late, UsersValue(kDefault)));
}

TEST_CASE("a view finds the files of its kind of program @wow64") {
  const std::wstring program = MakeFile(GetEnvironmentValue(L"CommonProgramW6432") + L"\\zjs.exe");
  const std::wstring system_file = GetWindowsFolder() + L"\\system32\\zjs.dll";
  const ScopeExit remove([&] {
    const ScopedNoFsRedirection native_view;
    DeleteFileW(program.c_str());
    DeleteFileW(system_file.c_str());
  });
  {
    const ScopedNoFsRedirection native_view;
    MakeFile(system_file);
  }
  REQUIRE_FALSE(PathExists(system_file));
  CHECK_FALSE(IsFileMissing(L"zjs.dll", UsersValue(k32Bit)));
  CHECK(IsFileMissing(L"%CommonProgramFiles%\\zjs.exe", UsersValue(k32Bit)));
  CHECK_FALSE(IsFileMissing(L"%CommonProgramFiles%\\zjs.exe", UsersValue(k64Bit)));
  CHECK_FALSE(IsFileMissing(L"%CommonProgramFiles%\\zjs.exe", UsersValue(kEither)));
  CHECK_FALSE(PathExists(system_file));
}

// A system on which two files cannot be examined, and a long path only with its prefix.
DWORD WINAPI GetAttributesOrRefuse(const wchar_t* path) {
  if (StartsWithNoCase(path, LR"(\\?\C:\long)")) return FILE_ATTRIBUTE_NORMAL;
  SetLastError(EndsWithNoCase(path, L"denied.exe")   ? ERROR_ACCESS_DENIED
               : EndsWithNoCase(path, L"locked.exe") ? ERROR_SHARING_VIOLATION
                                                     : ERROR_PATH_NOT_FOUND);
  return INVALID_FILE_ATTRIBUTES;
}

TEST_CASE("a file that cannot be examined is not missing") {
  PlantedEntries planted;
  const std::wstring run = LR"(HKCU\Software\Microsoft\Windows\CurrentVersion\Run\)";
  for (const std::wstring name : {L"denied", L"locked", L"gone"}) {
    planted.Set(run, name, TextValue(L"C:\\My Tools\\" + name + L".exe -a"));
  }
  const ImportHook hook(nullptr, "GetFileAttributesW", GetAttributesOrRefuse);
  CHECK(ListGarbage(Scan(RegCategory::kStartup)) == Texts{run + L"gone"});
  CHECK_FALSE(IsFileMissing(L" C:\\denied.exe", UsersValue(kDefault), FileTestMode::kFolder));
  CHECK_FALSE(IsFileMissing(L"C:\\long" + std::wstring(MAX_PATH, L'a'), UsersValue(kDefault)));
}

}  // namespace

}  // namespace zjunksweep

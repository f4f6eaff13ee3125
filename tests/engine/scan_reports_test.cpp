// The usage reports of a scan.
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/platform/clock.h"
#include "core/platform/environment.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "core/reports/report_settings.h"
#include "core/text/numbers.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/library.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

// Item 1 finds just an empty file and sends no report, but the extension it met is carried into
// item 2's. TXT:2;4 there is a\empty.TXT with 0 bytes plus b\1.txt with 4, merged without regard
// to case and spelled as first met.
TEST_CASE("an item's report lists the extensions found since the last report") {
  InstallFromStock(L"zinfoc.dll");
  MakeFile(WorkPath(L"a\\empty.TXT"), "");
  for (const wchar_t* name : {L"b\\1.txt", L"c\\2.html", L"c\\none", L"d.e\\3"})
    MakeFile(WorkPath(name));
  TestEngine engine(
      {{1, 1, Rules(Dir(L"a"))}, {2, 1, Rules(Dir(L"b") + Dir(L"c"))}, {3, 1, Rules(Dir(L"d.e"))}});
  // Read before the scan, so that the scan id, a time in seconds, can be held between this and a
  // reading taken afterwards.
  const int64_t start = NowSeconds();
  engine.Scan({1, 2, 3});

  const Texts reports = SentReports(L"ravo_clear_softinfo");
  REQUIRE(reports.size() == 2);
  const std::wstring table = L"table=ravo_clear_softinfo scanid=";
  const int64_t scan_id = ParseInt64(reports[0].substr(table.size()));
  CHECK((scan_id >= start && scan_id <= NowSeconds()));
  const std::wstring head = table + std::to_wstring(scan_id);
  // trashsize counts item 2's own three files, 3 * 4 = 12, while details adds the empty one from
  // item 1. The extension is what follows the last dot of the path, even a dot in a folder's name:
  // d.e\3 gives e\3.
  CHECK(reports == Texts{head + L" softid=2 softname=Item 2 detect=1 foundtrash=1 trashsize=12"
                                L" details=TXT:2;4|other:2;8 ver=1",
                         head + L" softid=3 softname=Item 3 detect=1 foundtrash=1 trashsize=4"
                                L" details=e\\3:1;4 ver=1"});
}

// Runs the same item twice. At first the modules lie only along PATH and must stay unloaded, with
// no report sent; then copies in the host's folder are loaded, which shows that the place made the
// difference.
TEST_CASE("the suite's modules are loaded from the host's folder, never along the user's PATH") {
  MakeFile(WorkPath(L"a\\1.txt"));
  const TestItem item{1, 1, Rules(Dir(L"a"))};
  const std::wstring planted = WorkPath(L"user's bin");
  InstallFromStock(L"zvapi.dll", planted + L"\\zvapi.dll");
  for (const wchar_t* place : {L"\\zinfoc.dll", L"\\operation\\cas\\zinfoc.dll"})
    InstallFromStock(L"zinfoc.dll", planted + place);
  SetEnvironmentVariableW(L"PATH", (GetEnvironmentValue(L"PATH") + L';' + planted).c_str());
  {
    TestEngine engine{item};
    CHECK(GetModuleHandleW(L"zvapi.dll") == nullptr);
    engine.Scan({1});
    CHECK(GetModuleHandleW(L"zinfoc.dll") == nullptr);
    CHECK(SentReports(L"ravo_clear_softinfo").empty());
  }
  for (const wchar_t* name : {L"zvapi.dll", L"zinfoc.dll"}) InstallFromStock(name);
  TestEngine engine{item};
  CHECK(GetModulePath(GetModuleHandleW(L"zvapi.dll")) == HostPath(L"zvapi.dll"));
  engine.Scan({1});
  CHECK(GetModulePath(GetModuleHandleW(L"zinfoc.dll")) == HostPath(L"zinfoc.dll"));
  CHECK(SentReports(L"ravo_clear_softinfo").size() == 1);
}

// The statistics module imports a module that lies beside it, and other copies lie in the host's
// current directory and along the user's PATH.
void CheckImportsFromModulesFolder() {
  MakeFile(WorkPath(L"a\\1.txt"));
  const std::wstring own = HostPath(L"operation\\cas\\zcasdep.dll");
  InstallFromStock(L"zinfoc_importing.dll", HostPath(L"operation\\cas\\zinfoc.dll"));
  InstallFromStock(L"zcasdep.dll", own);
  for (const wchar_t* folder : {L"current", L"user's bin"})
    InstallFromStock(L"zcasdep.dll", WorkPath(folder) + L"\\zcasdep.dll");
  SetCurrentDirectoryW(WorkPath(L"current").c_str());
  // Put in front of the old PATH, so a search along it would meet this copy first.
  SetEnvironmentVariableW(L"PATH",
                          (WorkPath(L"user's bin") + L';' + GetEnvironmentValue(L"PATH")).c_str());
  TestEngine engine{{1, 1, Rules(Dir(L"a"))}};
  engine.Scan({1});
  // The one line expected is the path of the copy that was loaded, so a decoy from the current
  // directory or PATH would show here.
  CHECK(RecordedCalls(L"zcasdep") == Texts{own});
}

TEST_CASE("a suite module's imports come from its own folder") { CheckImportsFromModulesFolder(); }

// As Windows XP, and Vista or 7 without the update that added the safer search, answer.
FARPROC WINAPI GetProcAddressOfXp(HMODULE module, const char* name) {
  // GetProcAddress also takes an ordinal in the low word of name; the high word is then 0 and the
  // value must not be read as a string.
  if (HIWORD(name) != 0 && std::string_view(name) == "AddDllDirectory") {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return GetProcAddress(module, name);
}

TEST_CASE(
    "a suite module's imports come from its own folder first where the system has no safer "
    "search") {
  // The hook goes in before the engine is built, and is destroyed before library because it is
  // declared later.
  const Library library;
  const ImportHook hook(library.module(), "GetProcAddress", GetProcAddressOfXp);
  CheckImportsFromModulesFolder();
}

std::wstring users_windows_folder;

// What a terminal server answers a host that has not said that it knows of them.
UINT WINAPI GetUsersWindowsFolder(wchar_t* buffer, UINT size) {
  // Keeps to what GetWindowsDirectoryW returns: with too small a buffer the size needed with the
  // terminator, else the length without it. For a path of 20 characters, size 20 gives 21 and size
  // 21 gives 20.
  if (size <= users_windows_folder.size()) return users_windows_folder.size() + 1;
  users_windows_folder.copy(buffer, size);
  buffer[users_windows_folder.size()] = L'\0';
  return users_windows_folder.size();
}

TEST_CASE("the Windows folder of a terminal server's user is not taken for the machine's") {
  users_windows_folder = WorkPath(L"profile\\WINDOWS");
  InstallFromStock(L"zvapi.dll", users_windows_folder + L"\\zvapi.dll");
  const Library library;
  // The shell's special folders ask the same.
  std::vector<std::unique_ptr<ImportHook>> hooks;
  for (const HMODULE module : {library.module(), GetModuleHandleW(L"shell32.dll")}) {
    if (module == nullptr) continue;
    try {
      hooks.push_back(
          std::make_unique<ImportHook>(module, "GetWindowsDirectoryW", GetUsersWindowsFolder));
    } catch (const std::runtime_error&) {
      // The module does not ask.
    }
  }
  // With no hook in place the engine would see the real folder, and the test would pass without
  // testing anything.
  REQUIRE_FALSE(hooks.empty());
  const TestEngine engine{{1, 1, Rules(Dir(L"a"))}};
  CHECK(GetModuleHandleW(L"zvapi.dll") == nullptr);
}

TEST_CASE("slow rules and a layers scan are reported") {
  const SuiteKey suite;
  InstallFromStock(L"zinfoc.dll");
  TurnOnDetailReports();
  // With the limit at 0 even this short scan counts as slow.
  MakeFile(GetOptimizeCfgPath(), "[trash]\r\nreport_scanlimit=0\r\n");
  for (const wchar_t* name : {L"a\\1.tmp", L"a\\2.dat", L"a\\sub\\3.dat"}) MakeFile(WorkPath(name));
  TestEngine engine({{1, 1, Rules(Dir(L"a", R"(wildcard="*.tmp;*.log" recursion="1")"), 4)}});
  engine->EnableLayersReport(1);
  engine.Scan({1});

  const Texts slow_rules = SentReports(L"ravo_clear_perf_scan");
  REQUIRE(slow_rules.size() == 1);
  // The time taken varies, so the line is checked up to it and after it. The masks come back with
  // a closing semicolon, and filecount=3 covers the two .dat files that match no mask as well as
  // 1.tmp.
  CHECK(slow_rules[0].starts_with(L"softid=1 subtype=4 scanpath=" + WorkPath(L"a") +
                                  L" wildcard=*.tmp;*.log; scantime="));
  CHECK(slow_rules[0].ends_with(L" dircount=1 filecount=3 table=ravo_clear_perf_scan"));
  CHECK(SentReports(L"ravo_clear_layers").size() == 1);
}

}  // namespace

}  // namespace zjunksweep

#include "support/system_fixer.h"

#include "ScanObject/rogue_soft_scanner.h"
#include "ScanObject/script_scanner.h"
#include "core/platform/environment.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "support/files.h"
#include "support/library.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

Texts FoundNames(uint32_t item_id) {
  Texts names;
  for (const RogueRecord& record : ZRogueSoftScanner::Instance().GetRecords(item_id))
    names.push_back(record.soft_name);
  return names;
}

// The outcome is reported once per process, so each needs a case of its own.
void CheckLoadReport(const wchar_t* stock_name, bool loads, uint32_t error) {
  InstallFromStock(L"zinfoc.dll");
  TurnOnDetailReports();
  InstallFromStock(stock_name, HostPath(L"zsysfixer.dll"));
  ZRogueSoftScanner::Instance().Init();
  GetScriptScanner().Init();
  CHECK(GetScriptScanner().Scan(L"script") == loads);
  CHECK((GetModuleHandleW(L"zsysfixer.dll") != nullptr) == loads);

  const Texts reports = SentReports(L"ravo_load_zsyseng3");
  REQUIRE(reports.size() == 1);
  CAPTURE(reports);
  CHECK(reports[0].find(L"load_success=" + std::to_wstring(loads) + L" error_code=" +
                        std::to_wstring(error)) != std::wstring::npos);
}

TEST_CASE("a system fixer of the oldest version is loaded") {
  CheckLoadReport(L"zsysfixer.dll", true, 0);
}

TEST_CASE("a system fixer that is too old is refused") {
  const SuiteKey suite;
  suite.SetLogLevel(0);
  CheckLoadReport(L"zsysfixer_too_old.dll", false, 1154);
  CHECK(WasLogged(L"zsysfixer.dll too old."));
}

TEST_CASE("a newer system fixer without the export is refused") {
  CheckLoadReport(L"zsysfixer_without_export.dll", false, 0x80004001);
}

TEST_CASE("a system fixer that gives no object is refused") {
  MakeFixerFail(L"GetClassObject");
  CheckLoadReport(L"zsysfixer.dll", false, 0x80004002);
}

TEST_CASE("entries without a type, or of a special folder however it is spelt, are dropped") {
  const SuiteKey suite;
  suite.SetLogLevel(0);
  InstallFromStock(L"zsysfixer.dll");
  const std::wstring windows = GetWindowsFolder();
  SetFixerFindings(kSharedRogueTask, {
                                         RogueProgram(L"windows", 1, windows),
                                         RogueProgram(L"detour", 1, windows + L"/temp/../"),
                                         RogueProgram(L"root", 1, L"C:\\t\\.."),
                                         RogueProgram(L"no folder", 1, L""),
                                         RogueProgram(L"type 4", 4, L"C:\\X"),
                                         {L"no type", L"folder=C:\\X"},
                                         {L"longer key", L"subtype=1|type=2|folder=C:\\X"},
                                         RogueProgram(L"plain", 1, L"C:\\X"),
                                     });
  ZRogueSoftScanner::Instance().ScanForItem(81000001);
  CHECK(FoundNames(81000001) == Texts{L"plain"});
  CHECK(FoundNames(81000002) == Texts{L"longer key"});
  CHECK(WasLogged(L"Match SysDirs: " + windows));
}

TEST_CASE("a fix ends only the programs inside the selected folders, and never the host") {
  InstallFromStock(L"zsysfixer.dll");
  const ChildProcess inside = ChildProcess::Idle(WorkPath(L"Foo\\bin\\inside.exe"));
  const ChildProcess neighbour = ChildProcess::Idle(WorkPath(L"FooBar\\neighbour.exe"));
  const ChildProcess excluded = ChildProcess::Idle(WorkPath(L"Spared\\excluded.exe"));
  SetCurrentDirectoryW(WorkPath().c_str());
  SetFixerFindings(kThirdRogueTask, {
                                        RogueProgram(L"Spared", 3, WorkPath(L"Spared")),
                                        RogueProgram(L"Foo", 3, WorkPath(L"x/../FOO")),
                                        RogueProgram(L"Relative", 3, L"FooBar"),
                                        RogueProgram(L"Host", 3, GetModuleFolder(nullptr)),
                                    });
  ZRogueSoftScanner& scanner = ZRogueSoftScanner::Instance();
  scanner.ScanForItem(81000003);
  CHECK(scanner.RunFix(81000003, {0}));
  CHECK(inside.HasEnded(30'000));
  CHECK_FALSE(neighbour.HasEnded(300));
  CHECK_FALSE(excluded.HasEnded());
}

TEST_CASE("what a cancelled task still reports is ignored, and its stop is forgotten") {
  InstallFromStock(L"zsysfixer.dll");
  SetFixerFindings(L"first", {{L"", L"path=C:\\first"}});
  SetFixerFindings(L"second", {{L"", L"size=1|path=C:\\second|more"}, {L"", L"size=1"}});
  ScriptScanner& scanner = GetScriptScanner();
  scanner.Init();
  {
    const HangingFixer hanging(L"scan", [&] { scanner.Stop(); });
    CHECK_FALSE(scanner.Scan(L"first"));
  }
  CHECK(scanner.Scan(L"second"));
  CHECK(scanner.GetPaths() == Texts{L"C:\\second", L""});
  CHECK(RecordedCalls(L"zsysfixer") ==
        Texts{L"scan task 256 first", L"cancel scan", L"scan task 256 second"});

  for (const wchar_t* operation : {L"AddScanTask", L"StartScan"}) {
    MakeFixerFail(operation);
    CHECK_FALSE(scanner.Scan(L"second"));
  }
}

}  // namespace
}  // namespace zjunksweep

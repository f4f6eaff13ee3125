// The usage reports of a scan.
#include "core/platform/clock.h"
#include "core/platform/environment.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "core/reports/report_settings.h"
#include "core/text/numbers.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

TEST_CASE("an item's report lists the extensions found since the last report") {
  InstallFromStock(L"zinfoc.dll");
  MakeFile(WorkPath(L"a\\empty.TXT"), "");
  for (const wchar_t* name : {L"b\\1.txt", L"c\\2.html", L"c\\none", L"d.e\\3"})
    MakeFile(WorkPath(name));
  TestEngine engine(
      {{1, 1, Rules(Dir(L"a"))}, {2, 1, Rules(Dir(L"b") + Dir(L"c"))}, {3, 1, Rules(Dir(L"d.e"))}});
  const int64_t start = NowSeconds();
  engine.Scan({1, 2, 3});

  const Texts reports = SentReports(L"ravo_clear_softinfo");
  REQUIRE(reports.size() == 2);
  const std::wstring table = L"table=ravo_clear_softinfo scanid=";
  const int64_t scan_id = ParseInt64(reports[0].substr(table.size()));
  CHECK((scan_id >= start && scan_id <= NowSeconds()));
  const std::wstring head = table + std::to_wstring(scan_id);
  CHECK(reports == Texts{head + L" softid=2 softname=Item 2 detect=1 foundtrash=1 trashsize=12"
                                L" details=TXT:2;4|other:2;8 ver=1",
                         head + L" softid=3 softname=Item 3 detect=1 foundtrash=1 trashsize=4"
                                L" details=e\\3:1;4 ver=1"});
}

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

TEST_CASE("slow rules and a layers scan are reported") {
  const SuiteKey suite;
  InstallFromStock(L"zinfoc.dll");
  TurnOnDetailReports();
  MakeFile(GetOptimizeCfgPath(), "[trash]\r\nreport_scanlimit=0\r\n");
  for (const wchar_t* name : {L"a\\1.tmp", L"a\\2.dat", L"a\\sub\\3.dat"}) MakeFile(WorkPath(name));
  TestEngine engine({{1, 1, Rules(Dir(L"a", R"(wildcard="*.tmp;*.log" recursion="1")"), 4)}});
  engine->EnableLayersReport(1);
  engine.Scan({1});

  const Texts slow_rules = SentReports(L"ravo_clear_perf_scan");
  REQUIRE(slow_rules.size() == 1);
  CHECK(slow_rules[0].starts_with(L"softid=1 subtype=4 scanpath=" + WorkPath(L"a") +
                                  L" wildcard=*.tmp;*.log; scantime="));
  CHECK(slow_rules[0].ends_with(L" dircount=1 filecount=3 table=ravo_clear_perf_scan"));
  CHECK(SentReports(L"ravo_clear_layers").size() == 1);
}

}  // namespace

}  // namespace zjunksweep

#include "core/files/ini_file.h"
#include "core/platform/clock.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "core/reports/del_fail_stats.h"
#include "core/reports/detail_reports.h"
#include "core/reports/infoc_reporter.h"
#include "core/reports/report_settings.h"
#include "support/files.h"
#include "support/library.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

std::wstring FindModuleFor(HostProduct product) {
  const ZInfocReporter unsent(product);
  const HMODULE module = GetModuleHandleW(L"zinfoc.dll");
  return module != nullptr ? GetModulePath(module) : L"";
}

TEST_CASE("the statistics module is looked for in each product's places, in order") {
  using enum HostProduct;
  const SuiteKey suite;
  const TestKey brellix(HKEY_LOCAL_MACHINE, L"Software\\Brellix");
  const auto install = [](const std::wstring& folder) {
    return InstallFromStock(L"zinfoc.dll", folder + L"\\zinfoc.dll");
  };
  SetCurrentDirectoryW(MakeFolder(WorkPath(L"current")).c_str());
  for (const wchar_t* folder : {L"current", L"current\\vorta", L"current\\operation\\cas"})
    install(WorkPath(folder));
  for (const HostProduct product : {kOther, kFirstProductCleaner, kSecondProductCleaner}) {
    CHECK(FindModuleFor(product) == L"");
  }

  brellix.Set(L"Quonda", L"AppPath", TextValue(WorkPath(L"quonda")));
  const std::wstring second = install(WorkPath(L"quonda\\vorta"));
  CHECK(FindModuleFor(kSecondProductCleaner) == second);
  suite.Set(L"Antivirus", L"ProgramPath", TextValue(WorkPath(L"suite\\")));
  for (const std::wstring& folder : {WorkPath(L"suite\\operation\\cas"), GetModuleFolder(nullptr),
                                     HostPath(L"operation\\cas")}) {
    const std::wstring better = install(folder);
    CHECK(FindModuleFor(kOther) == better);
  }
  CHECK(FindModuleFor(kFirstProductCleaner) == HostPath(L"zinfoc.dll"));
}

TEST_CASE("reports carry their fields in order, and are dropped without a usable module") {
  ReportDetectPerf(1, L"absent", L"", 1);
  InstallFromStock(L"zinfoc.dll");
  ReportScanPerf(7, 2, L"C:\\缓存", FormatWildcardList(Texts{L"*.a", L"*.b"}), 1500, 3, 4);
  ReportDetectPerf(7, L"C:\\p", L"w", 250);
  SetEnvironmentVariableW(L"ZINFOC_REFUSE", L"1");
  ReportDetectPerf(1, L"refused", L"", 1);
  CHECK(RecordedCalls(L"zinfoc") ==
        Texts{L"softid=7 subtype=2 scanpath=C:\\缓存 wildcard=*.a;*.b; scantime=1500 dircount=3 "
              L"filecount=4 table=ravo_clear_perf_scan",
              L"softid=7 detectpath=C:\\p wildcard=w detecttime=250 table=ravo_clear_perf_detect",
              L"released unsent"});
}

TEST_CASE("the load and layers reports go out once, and only when details are on") {
  const SuiteKey suite;
  suite.Create(L"Antivirus\\sysopt");
  InstallFromStock(L"zinfoc.dll");
  bool reported = false;
  for (uint32_t round = 0; round < 3; ++round) {
    ReportEngineLoad(reported, true, round);
    ReportScanLayers(GetTryNo(), round, (2 << 20) - 1, 30);
    DelFailStats().ReportDeleteFail(L"C:\\f", 2048, 100);
    TurnOnDetailReports();
  }
  CHECK(RecordedCalls(L"zinfoc") ==
        Texts{L"load_success=1 error_code=1 ver=1 table=ravo_load_zsyseng3",
              L"scantime=1 scansize=1 scanlayers=30 table=ravo_clear_layers",
              L"table=ravo_clear_delfail filepath=C:\\f rubbishsize=2"});
}

TEST_CASE("twenty failed deletions are reported, and the next a day after the last") {
  InstallFromStock(L"zinfoc.dll");
  TurnOnDetailReports();
  const auto count_after = [](int64_t now) {
    DelFailStats().ReportDeleteFail(L"C:\\f", 0, now);
    return SentReports(L"ravo_clear_delfail").size();
  };
  for (int64_t now = 1; now <= 20; ++now) count_after(now);
  CHECK(ReadIniText(GetTrashTimePath(), L"common", L"failcount") == L"20");
  CHECK(count_after(20 + kSecondsPerDay - 1) == 20);
  CHECK(count_after(20 + kSecondsPerDay) == 21);
  CHECK(count_after(5) == 21);
}

TEST_CASE("slow work is reported in a phase that has not run for a day") {
  using enum ReportSettings::Phase;
  TurnOnDetailReports();
  MakeFile(GetOptimizeCfgPath(), "[trash]\nreport_scanlimit=none\nreport_detectlimit=\n");
  WriteIniText(GetTrashTimePath(), L"common", L"scandetail", std::to_wstring(NowSeconds() - 60));
  ReportSettings settings;
  settings.BeginPhase(kScan);
  CHECK_FALSE(settings.IsSlow(kScan, 5000));
  settings.BeginPhase(kDetection);
  CHECK(settings.IsSlow(kScan, 0));
  CHECK(settings.IsSlow(kDetection, 200));
  CHECK_FALSE(settings.IsSlow(kDetection, 199));
  settings.StampTime(kDetection);
  CHECK(std::stoll(ReadIniText(GetTrashTimePath(), L"common", L"detectdetail")) >
        NowSeconds() - 600);
}

}  // namespace

}  // namespace zjunksweep

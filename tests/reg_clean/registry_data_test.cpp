#include "reg_clean/registry_data.h"

#include "core/platform/wow64.h"
#include "core/text/letter_case.h"
#include "reg_clean/scan_statistics.h"
#include "reg_clean/sregtrash_list.h"
#include "scan_fixture.h"
#include "support/stock.h"

namespace zjunksweep {
namespace {

const std::wstring kDrivers = LR"(HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Drivers32\)";
const std::wstring kSharedDlls = LR"(HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDlls\)";

// Two items for the category's first scanner, and one for its second.
struct DeadLibraries {
  DeadLibraries() {
    planted.Set(kDrivers, L"zjs1", TextValue(kGoneFile));
    planted.Set(kDrivers, L"zjs2", TextValue(kGoneFile));
    planted.Set(kSharedDlls, kGoneFile, DwordValue(1));
  }

  PlantedEntries planted;
};

TEST_CASE_FIXTURE(DeadLibraries, "a stop ends the walk and the category") {
  for (const int wanted : {0, 1}) {
    int found = 0;
    const auto count = [&](const RegCleanRecord&) { return ++found > 0; };
    CHECK_FALSE(CRegistryData().RunScanners(RegCategory::kSharedDlls, count,
                                            [&] { return found >= wanted; }));
    CHECK(found == wanted);
  }
}

TEST_CASE_FIXTURE(DeadLibraries, "a refused item ends only its walk") {
  std::vector<RegCleanRecord> records;
  const auto refuse = [&](const RegCleanRecord& record) {
    records.push_back(record);
    return false;
  };
  CHECK(CRegistryData().RunScanners(RegCategory::kSharedDlls, refuse, [] { return false; }));
  // The second view's walk passes over the item that the first one reported.
  Texts expected = {kDrivers + L"zjs1", kSharedDlls + kGoneFile};
  if (IsWow64()) expected.insert(expected.begin() + 1, kDrivers + L"zjs2");
  CHECK(ListGarbage(records) == expected);
}

TEST_CASE_FIXTURE(DeadLibraries, "an item whose cleaning failed today is not offered") {
  GetSregtrashList().Add(ToLowerCopy(kDrivers + L"zjs1"));
  CHECK(ListGarbage(Scan(RegCategory::kSharedDlls)) ==
        Texts{kDrivers + L"zjs2", kSharedDlls + kGoneFile});
}

TEST_CASE_FIXTURE(DeadLibraries, "each scan reports its own statistics") {
  InstallFromStock(L"zinfoc.dll");
  Scan(RegCategory::kSharedDlls);
  ReportRegScanStatistics();
  AddRegScanCost(ScannerKind::kBase, L"a", 30);
  AddRegScanCost(ScannerKind::kExtension, L"b", 60);
  AddRegScanCost(ScannerKind::kBase, L"c", 10);
  ReportRegScanStatistics();
  ReportRegScanStatistics();

  const Texts reports = SentReports(L"ravo_clear_reg_ex");
  REQUIRE(reports.size() == 3);
  // An item that both views show counts once.
  CHECK(ContainsNoCase(reports[0], L" exsize=2 longestitem=reg_clean_"));
  const std::wstring head = L"table=ravo_clear_reg_ex ver=3 ";
  CHECK(reports[1] == head + L"wsscantime=40 exscantime=60 exsize=0 longestitem=b longesttime=60");
  CHECK(reports[2] == head + L"wsscantime=0 exscantime=0 exsize=0 longestitem= longesttime=0");
}

}  // namespace

}  // namespace zjunksweep

#include "reg_clean/scan_statistics.h"

#include <utility>

#include "core/reports/infoc_reporter.h"
#include "core/threads/critical_section.h"
#include "reg_clean/checks/file_presence.h"

namespace zjunksweep {
namespace {

struct RegScanStatistics {
  uint32_t base_time = 0;
  uint32_t extension_time = 0;
  uint32_t extension_items = 0;
  std::wstring longest_scanner;
  uint32_t longest_time = 0;
};

// Two engines may scan at the same time.
struct Account {
  CriticalSection lock;
  RegScanStatistics statistics;
};

Account& GetAccount() {
  static Account account;
  return account;
}

RegScanStatistics TakeStatistics() {
  auto& [lock, statistics] = GetAccount();
  const ScopedLock locked(lock);
  return std::exchange(statistics, {});
}

}  // namespace

void AddRegScanCost(ScannerKind kind, const std::wstring& scanner_name, uint32_t milliseconds) {
  auto& [lock, statistics] = GetAccount();
  const ScopedLock locked(lock);
  (kind == ScannerKind::kBase ? statistics.base_time : statistics.extension_time) += milliseconds;
  if (statistics.longest_scanner.empty() || milliseconds > statistics.longest_time) {
    statistics.longest_scanner = scanner_name;
    statistics.longest_time = milliseconds;
  }
}

void CountExtensionItem() {
  auto& [lock, statistics] = GetAccount();
  const ScopedLock locked(lock);
  ++statistics.extension_items;
}

void ReportRegScanStatistics() {
  constexpr uint32_t kReportVersion = 3;
  ForgetFileTests();
  const RegScanStatistics statistics = TakeStatistics();
  ZInfocReporter()
      .SetTableName(L"ravo_clear_reg_ex")
      .AddInt(L"ver", kReportVersion)
      .AddInt(L"wsscantime", statistics.base_time)
      .AddInt(L"exscantime", statistics.extension_time)
      .AddInt(L"exsize", statistics.extension_items)
      .AddString(L"longestitem", statistics.longest_scanner)
      .AddInt(L"longesttime", statistics.longest_time)
      .Submit();
}

}  // namespace zjunksweep

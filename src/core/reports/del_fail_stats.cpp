#include "core/reports/del_fail_stats.h"

#include "core/files/ini_file.h"
#include "core/platform/clock.h"
#include "core/platform/dll_edge.h"
#include "core/reports/infoc_reporter.h"
#include "core/reports/report_settings.h"
#include "core/text/numbers.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kTimeKey[] = L"failtime";
constexpr wchar_t kCountKey[] = L"failcount";
constexpr uint32_t kMostReportsInARow = 20;

}  // namespace

DelFailStats::DelFailStats()
    : path_(GetTrashTimePath()),
      last_report_time_(ParseInt64(ReadIniText(path_, kTimesSection, kTimeKey))),
      report_count_(ParseUInt32(ReadIniText(path_, kTimesSection, kCountKey))),
      try_no_(GetTryNo()) {}

DelFailStats::~DelFailStats() {
  GuardEdge([&] { Save(); });
}

bool DelFailStats::CanReport(int64_t now) {
  if (now <= last_report_time_) return false;
  if (now - kSecondsPerDay >= last_report_time_) report_count_ = 0;
  return report_count_ < kMostReportsInARow;
}

void DelFailStats::ReportDeleteFail(const std::wstring& path, uint64_t size, int64_t now) {
  if (!AreDetailReportsOn(try_no_) || !CanReport(now)) return;
  ZInfocReporter()
      .SetTableName(L"ravo_clear_delfail")
      .AddString(L"filepath", path)
      .AddInt(L"rubbishsize", size / kBytesPerKilobyte)
      .Submit();
  ++report_count_;
  last_report_time_ = now;
}

void DelFailStats::Save() const {
  WriteIniText(path_, kTimesSection, kTimeKey, std::to_wstring(last_report_time_));
  WriteIniText(path_, kTimesSection, kCountKey, std::to_wstring(report_count_));
}

DelFailStats& GetDelFailStats() {
  static DelFailStats stats;
  return stats;
}

void ReportDeleteFail(const std::wstring& path, uint64_t size) {
  GetDelFailStats().ReportDeleteFail(path, size, NowSeconds());
}

}  // namespace zjunksweep

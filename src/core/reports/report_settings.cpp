#include "core/reports/report_settings.h"

#include "core/files/ini_file.h"
#include "core/platform/clock.h"
#include "core/platform/host_paths.h"
#include "core/text/numbers.h"

namespace zjunksweep {
namespace {

constexpr uint32_t kDefaultScanLimit = 1000;
constexpr uint32_t kDefaultDetectLimit = 200;

}  // namespace

int32_t GetTryNo() {
  return static_cast<int32_t>(
      GetPrivateProfileIntW(L"Common", L"TryNo", 0, HostPath(L"ressrc\\chs\\netupd.svr").c_str()));
}

std::wstring GetOptimizeCfgPath() { return DataFilePath(L"optimizecfg.ini"); }

std::wstring GetTrashTimePath() { return DataFilePath(L"trashtime.dat"); }

uint32_t ReadTrashSetting(const std::wstring& path, const wchar_t* key, uint32_t when_empty) {
  const std::wstring text = ReadIniText(path, L"trash", key);
  return text.empty() ? when_empty : ParseUInt32(text);
}

int64_t ReadLastScanTime(const std::wstring& path) {
  return ParseInt64(ReadIniText(path, kTimesSection, L"LastScanTime"));
}

ReportSettings::PhaseSettings::PhaseSettings(const wchar_t* time_key, const wchar_t* limit_key,
                                             uint32_t default_limit)
    : key(time_key),
      last_time(ParseInt64(ReadIniText(GetTrashTimePath(), kTimesSection, time_key))),
      limit(ReadTrashSetting(GetOptimizeCfgPath(), limit_key, default_limit)) {}

ReportSettings::ReportSettings()
    : scan_(L"scandetail", L"report_scanlimit", kDefaultScanLimit),
      detection_(L"detectdetail", L"report_detectlimit", kDefaultDetectLimit) {}

void ReportSettings::BeginPhase(Phase phase) {
  const int64_t last_time = (phase == Phase::kScan ? scan_ : detection_).last_time;
  const int64_t now = NowSeconds();
  const bool is_recent = last_time < now && last_time > now - kSecondsPerDay;
  detail_flag_ = AreDetailReportsOn(try_no_) && !is_recent;
}

void ReportSettings::StampTime(Phase phase) {
  PhaseSettings& settings = phase == Phase::kScan ? scan_ : detection_;
  settings.last_time = NowSeconds();
  WriteIniText(GetTrashTimePath(), kTimesSection, settings.key,
               std::to_wstring(settings.last_time));
}

bool ReportSettings::IsSlow(Phase phase, uint32_t milliseconds) const {
  return detail_flag_ && milliseconds >= (phase == Phase::kScan ? scan_ : detection_).limit;
}

ReportSettings& GetReportSettings() {
  static ReportSettings settings;
  return settings;
}

}  // namespace zjunksweep

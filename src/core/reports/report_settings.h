// What decides whether the detailed reports are sent.
#pragma once

#include <cstdint>
#include <string>

namespace zjunksweep {

// Read from the updater's server list at every call.
int32_t GetTryNo();
constexpr bool AreDetailReportsOn(int32_t try_no) {
  constexpr int32_t kDetailedTryNo = 1337;
  return try_no == kDetailedTryNo;
}

std::wstring GetOptimizeCfgPath();
// The INI file that holds the times of the last reports.
std::wstring GetTrashTimePath();
inline constexpr wchar_t kTimesSection[] = L"common";

uint32_t ReadTrashSetting(const std::wstring& path, const wchar_t* key, uint32_t when_empty);
int64_t ReadLastScanTime(const std::wstring& path);

// Slow scan rules and slow install tests are reported during one phase a day at most.
class ReportSettings {
 public:
  enum class Phase { kScan, kDetection };

  ReportSettings();

  // Sets the detail flag for the work that follows.
  void BeginPhase(Phase phase);
  // Records the present as the time of the phase's last run.
  void StampTime(Phase phase);
  // Whether a piece of work that took so long is to be reported.
  bool IsSlow(Phase phase, uint32_t milliseconds) const;

 private:
  struct PhaseSettings {
    PhaseSettings(const wchar_t* time_key, const wchar_t* limit_key, uint32_t default_limit);

    const wchar_t* key;
    int64_t last_time;
    uint32_t limit;
  };

  PhaseSettings scan_;
  PhaseSettings detection_;
  int32_t try_no_ = GetTryNo();
  bool detail_flag_ = false;
};

ReportSettings& GetReportSettings();

}  // namespace zjunksweep

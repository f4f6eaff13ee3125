#include "core/platform/clock.h"

#include <tuple>

namespace zjunksweep {
namespace {

constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600;

}  // namespace

int64_t TicksToSeconds(uint64_t ticks) {
  return static_cast<int64_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
}

FILETIME SecondsToFileTime(int64_t seconds) {
  const ULARGE_INTEGER ticks{.QuadPart = (static_cast<uint64_t>(seconds) + kSecondsFrom1601To1970) *
                                         kTicksPerSecond};
  return {ticks.LowPart, ticks.HighPart};
}

uint64_t NowTicks() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return ToTicks(now);
}

int64_t NowSeconds() { return TicksToSeconds(NowTicks()); }

SYSTEMTIME LocalNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return now;
}

bool AgeLimits::Admit(uint64_t ticks, uint64_t now_ticks) const {
  if (lower < 0) return lower == kNone;
  const uint64_t age = now_ticks > ticks ? now_ticks - ticks : 0;
  const auto minutes = static_cast<int64_t>(age / (kTicksPerSecond * kSecondsPerMinute));
  return minutes >= lower && (upper < 0 || minutes < upper);
}

bool IsDateBefore(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return std::tie(a.wYear, a.wMonth, a.wDay) < std::tie(b.wYear, b.wMonth, b.wDay);
}

bool IsWithinTwoDays(int64_t seconds, const SYSTEMTIME& date) {
  constexpr int64_t kTwoDays = 2 * kSecondsPerDay;
  if (seconds < -kSecondsFrom1601To1970 || seconds > TicksToSeconds(INT64_MAX) - kTwoDays)
    return false;
  const FILETIME last_time = SecondsToFileTime(seconds + kTwoDays);
  SYSTEMTIME last_date;
  return FileTimeToSystemTime(&last_time, &last_date) && !IsDateBefore(last_date, date);
}

}  // namespace zjunksweep

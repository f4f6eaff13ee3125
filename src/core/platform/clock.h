// Two scales: ticks of 100 ns since 1601, as in file times, and seconds since 1970. Both are UTC.
#pragma once

#include "core/platform/win32.h"

#include <cstdint>

namespace zjunksweep {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kSecondsPerMinute = 60;
inline constexpr int64_t kSecondsPerDay = 86'400;

constexpr uint64_t MakeUInt64(uint32_t high, uint32_t low) { return uint64_t{high} << 32 | low; }
constexpr uint64_t ToTicks(const FILETIME& time) {
  return MakeUInt64(time.dwHighDateTime, time.dwLowDateTime);
}
int64_t TicksToSeconds(uint64_t ticks);
FILETIME SecondsToFileTime(int64_t seconds);

uint64_t NowTicks();
int64_t NowSeconds();
SYSTEMTIME LocalNow();

// A window of ages in minutes.
struct AgeLimits {
  static constexpr int32_t kNone = -1;
  // Of a limit that could not be read, which passes nothing.
  static constexpr int32_t kUnreadable = INT32_MIN;

  // Whether lower <= age < upper, where a time in the future has age 0. Without a lower limit
  // everything passes; any other negative one passes nothing. A negative upper limit is none.
  bool Admit(uint64_t ticks, uint64_t now_ticks) const;
  bool operator==(const AgeLimits&) const = default;

  int32_t lower = kNone;
  int32_t upper = kNone;
};

bool IsDateBefore(const SYSTEMTIME& a, const SYSTEMTIME& b);
// Whether the time lies no more than two calendar days before the date.
bool IsWithinTwoDays(int64_t seconds, const SYSTEMTIME& date);

class Stopwatch {
 public:
  uint32_t ElapsedMilliseconds() const { return GetTickCount() - start_; }

 private:
  DWORD start_ = GetTickCount();
};

}  // namespace zjunksweep

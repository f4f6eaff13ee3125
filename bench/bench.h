// The benchmarks' harness. Each benchmark runs in a process and a host folder of its own, as a test
// does, and prints rows of one table. A time is only ever compared with another of the same run.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "support/process_usage.h"

namespace zjunksweep {

// Defined at namespace scope, it adds a benchmark to the program. The name is one word.
struct Benchmark {
  Benchmark(std::string_view name, void (*run)());
};

using Work = std::function<void()>;

double Seconds(const Work& work);
double Median(std::vector<double> values);
// `prepare` runs before each run and is not timed.
double MedianSeconds(int runs, const Work& work, const Work& prepare = {});

inline constexpr double kNoTarget = 0;
// Ten times the input may take this many times as long.
inline constexpr double kLinearGrowth = 12;

void ReportRatio(std::string_view what, double seconds, std::string_view floor,
                 double floor_seconds, double target);
// Of two ratios that each compare work with its floor in the same run.
void ReportGrowth(std::string_view what, double ratio, std::string_view floor, double floor_ratio,
                  double target);
void ReportAmount(std::string_view what, double amount, std::string_view unit, double target);

}  // namespace zjunksweep


/*
 * Runs one named benchmark per process and prints its rows. Benchmark objects at namespace scope
 * enter their functions in a map before main starts, and Run looks up the single argument there.
 * The benchmark then takes times through Seconds and MedianSeconds and hands them to a Report
 * function, which divides work by floor, sets the quotient against a target and prints it through
 * PrintRow. A missed target is only marked in the row and leaves the exit code at 0.
 */
#include "bench.h"

#include "core/platform/win32.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zjunksweep {
namespace {

// A local static, because constructors in other source files call this during static
// initialization, in no fixed order. The map keeps views, so names must outlive it, as string
// literals do.
std::map<std::string_view, void (*)()>& Benchmarks() {
  static std::map<std::string_view, void (*)()> benchmarks;
  return benchmarks;
}

std::string Format(const char* format, double number) {
  char text[32];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

std::string FormatTime(double seconds) {
  // 0.0005 s prints as "500.00 us" and 0.25 s as "250 ms".
  return seconds < 1e-3 ? Format("%.2f us", seconds * 1e6) : Format("%.0f ms", seconds * 1e3);
}

void PrintRow(std::string_view what, const std::string& time, const std::string& floor,
              const std::string& result, const std::string& target) {
  std::printf("%-46s %9s  %-36s %10s  %s\n", std::string(what).c_str(), time.c_str(), floor.c_str(),
              result.c_str(), target.c_str());
}

std::string FormatTarget(double result, double target) {
  if (target == kNoTarget) return "-";
  return Format("%g", target) + (result <= target ? "" : "  MISSED");
}

int Run(std::string_view argument) {
  if (argument == "--list") {
    for (const auto& [name, run] : Benchmarks()) std::puts(std::string(name).c_str());
  } else if (argument == "--header") {
    PrintRow("work", "time", "floor", "result", "at most");
  } else if (Benchmarks().contains(argument)) {
    Benchmarks()[argument]();
  } else {
    std::puts("usage: bench --list | --header | NAME");
    return 2;
  }
  return 0;
}

}  // namespace

Benchmark::Benchmark(std::string_view name, void (*run)()) { Benchmarks()[name] = run; }

double Seconds(const Work& work) {
  LARGE_INTEGER frequency;
  LARGE_INTEGER start;
  LARGE_INTEGER end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  work();
  QueryPerformanceCounter(&end);
  return static_cast<double>(end.QuadPart - start.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

// Needs at least one value. With an even count it takes the upper of the two middle ones.
double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

double MedianSeconds(int runs, const Work& work, const Work& prepare) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    // The default argument is an empty function, which tests false and is skipped.
    if (prepare) prepare();
    times.push_back(Seconds(work));
  }
  return Median(std::move(times));
}

void ReportRatio(std::string_view what, double seconds, std::string_view floor,
                 double floor_seconds, double target) {
  const double ratio = seconds / floor_seconds;
  PrintRow(what, FormatTime(seconds), std::string(floor) + ", " + FormatTime(floor_seconds),
           Format("%.2f x", ratio), FormatTarget(ratio, target));
}

void ReportGrowth(std::string_view what, double ratio, std::string_view floor, double floor_ratio,
                  double target) {
  const double growth = ratio / floor_ratio;
  PrintRow(what, Format("%.2f x", ratio), std::string(floor) + ", " + Format("%.2f x", floor_ratio),
           Format("%.2f x", growth), FormatTarget(growth, target));
}

void ReportAmount(std::string_view what, double amount, std::string_view unit, double target) {
  PrintRow(what, "", "", Format("%.1f ", amount) + std::string(unit), FormatTarget(amount, target));
}

}  // namespace zjunksweep

int main(int argc, char** argv) {
  try {
    // Any other count of arguments becomes an empty name, which ends in the usage line and exit
    // code 2.
    return zjunksweep::Run(argc == 2 ? argv[1] : "");
  } catch (const std::exception& error) {
    std::printf("error: %s\n", error.what());
    return 1;
  }
}

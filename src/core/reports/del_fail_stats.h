// Reports of files that could not be deleted: twenty in a row at most, then none for a day.
#pragma once

#include <cstdint>
#include <string>

namespace zjunksweep {

class DelFailStats {
 public:
  DelFailStats();
  DelFailStats(const DelFailStats&) = delete;
  DelFailStats& operator=(const DelFailStats&) = delete;
  ~DelFailStats();

  // Starts the count afresh when a day has passed.
  bool CanReport(int64_t now);
  void ReportDeleteFail(const std::wstring& path, uint64_t size, int64_t now);
  void Save() const;

 private:
  std::wstring path_;
  int64_t last_report_time_;
  uint32_t report_count_;
  int32_t try_no_;
};

// Saved when the library is unloaded.
DelFailStats& GetDelFailStats();

void ReportDeleteFail(const std::wstring& path, uint64_t size);

}  // namespace zjunksweep

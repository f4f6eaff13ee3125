// The usage report about registry items that could not be removed.
#pragma once

#include "core/platform/win32.h"

#include <string>
#include <vector>

#include "core/reports/report_settings.h"
#include "reg_clean/reg_clean_record.h"

namespace zjunksweep {

// The code and the system's text for it, which keeps its line end.
std::wstring FormatRegCleanError(LSTATUS status);

// Stays empty unless the detailed reports are on. For the thread that cleans.
class RegCleanFailureList {
 public:
  // With its name, a value also has the text that it still holds reported.
  void AddRegCleanFailure(const RegScanLocation& location, std::wstring error_text,
                          ValueName value_name);
  // One report for each failure, in their order. Empties the list.
  void SendRegCleanFailureReports();

 private:
  struct RegCleanFailure {
    RegCategory category;
    std::wstring path_text;
    std::wstring value_text;
    std::wstring error_text;
  };

  std::vector<RegCleanFailure> failures_;
  int32_t try_no_ = GetTryNo();
};

RegCleanFailureList& GetRegCleanFailureList();

}  // namespace zjunksweep

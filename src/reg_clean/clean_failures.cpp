/*
 * Collects the registry items that could not be removed and turns each into one usage report. A
 * failing clean routine formats its error with `FormatRegCleanError` and adds the item to the one
 * list that `GetRegCleanFailureList` shares, and `SendRegCleanFailureReports` drains it later. The
 * list takes no lock, so adding and sending must not overlap.
 */
#include "reg_clean/clean_failures.h"

#include <iterator>
#include <utility>

#include "core/reports/infoc_reporter.h"
#include "core/text/strings.h"
#include "reg_clean/value_text.h"

namespace zjunksweep {
namespace {

constexpr int kReportVersion = 2;

std::wstring FormatSystemErrorText(LSTATUS status) {
  wchar_t text[MAX_PATH - 1];
  // No arguments are passed, so inserts such as %1 must be left as they are. A code without a
  // system text gives length 0 and thus an empty description.
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, status, 0, text, std::size(text), nullptr);
  return {text, length};
}

}  // namespace

std::wstring FormatRegCleanError(LSTATUS status) {
  return Concat(L"{ errcode: ", std::to_wstring(status), L", description: ",
                FormatSystemErrorText(status), L" }");
}

void RegCleanFailureList::AddRegCleanFailure(const RegScanLocation& location,
                                             std::wstring error_text, ValueName value_name) {
  if (!AreDetailReportsOn(try_no_)) return;
  failures_.push_back({location.category, BuildRegistryPathText(location, value_name),
                       value_name == ValueName::kAppended ? GetValuePathResolved(location) : L"",
                       std::move(error_text)});
}

void RegCleanFailureList::SendRegCleanFailureReports() {
  // The list is emptied before the first report goes out, so a later call cannot send the same
  // failures twice.
  for (const RegCleanFailure& failure : std::exchange(failures_, {})) {
    ZInfocReporter()
        .SetTableName(L"ravo_clear_reg_failure")
        .AddInt(L"reg", GetRegCategoryGroup(failure.category))
        .AddString(L"name", std::wstring(GetRegCategoryText(failure.category)))
        .AddString(L"regkey", failure.path_text)
        .AddString(L"regvalue", failure.value_text)
        .AddString(L"apierror", failure.error_text)
        .AddInt(L"ver", kReportVersion)
        .Submit();
  }
}

RegCleanFailureList& GetRegCleanFailureList() {
  static RegCleanFailureList list;
  return list;
}

}  // namespace zjunksweep

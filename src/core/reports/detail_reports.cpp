#include "core/reports/detail_reports.h"

#include "core/registry/reg_key.h"
#include "core/reports/infoc_reporter.h"
#include "core/reports/report_settings.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kDepthReportValue[] = L"DepthReport";

}  // namespace

void ReportEngineLoad(bool& reported, bool load_success, uint32_t error_code) {
  if (reported || !AreDetailReportsOn(GetTryNo())) return;
  reported = true;
  ZInfocReporter()
      .AddInt(L"load_success", load_success)
      .AddInt(L"error_code", error_code)
      .AddInt(L"ver", 1)
      .SetTableName(L"ravo_load_zsyseng3")
      .Submit();
}

bool IsDepthReported() {
  const auto value = RegQueryStringValue(HKEY_LOCAL_MACHINE, kSysoptKey, kDepthReportValue);
  return value && value->Number().value_or(0) != 0;
}

void SetDepthReported() {
  RegKey::Open(HKEY_LOCAL_MACHINE, kSysoptKey, KEY_WRITE).WriteDword(kDepthReportValue, 1);
}

void ReportScanLayers(int32_t try_no, uint32_t milliseconds, uint64_t size, int32_t layers) {
  if (!AreDetailReportsOn(try_no) || IsDepthReported()) return;
  constexpr uint64_t kBytesPerMegabyte = 1 << 20;
  ZInfocReporter()
      .AddInt(L"scantime", milliseconds)
      .AddInt(L"scansize", size / kBytesPerMegabyte)
      .AddInt(L"scanlayers", layers)
      .SetTableName(L"ravo_clear_layers")
      .Submit();
  SetDepthReported();
}

void ReportScanPerf(uint32_t soft_id, uint32_t sub_type, const std::wstring& path,
                    const std::wstring& wildcard, uint32_t milliseconds, uint32_t folder_count,
                    uint32_t file_count) {
  ZInfocReporter()
      .AddInt(L"softid", soft_id)
      .AddInt(L"subtype", sub_type)
      .AddString(L"scanpath", path)
      .AddString(L"wildcard", wildcard)
      .AddInt(L"scantime", milliseconds)
      .AddInt(L"dircount", folder_count)
      .AddInt(L"filecount", file_count)
      .SetTableName(L"ravo_clear_perf_scan")
      .Submit();
}

void ReportDetectPerf(uint32_t soft_id, const std::wstring& path, const std::wstring& wildcard,
                      uint32_t milliseconds) {
  ZInfocReporter()
      .AddInt(L"softid", soft_id)
      .AddString(L"detectpath", path)
      .AddString(L"wildcard", wildcard)
      .AddInt(L"detecttime", milliseconds)
      .SetTableName(L"ravo_clear_perf_detect")
      .Submit();
}

std::wstring FormatWildcardList(std::span<const std::wstring> wildcards) {
  std::wstring text;
  for (const std::wstring& wildcard : wildcards) text += wildcard + L';';
  return text;
}

}  // namespace zjunksweep

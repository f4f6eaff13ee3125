// The reports about the library's own working.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zjunksweep {

// Sends nothing when `reported` is set, and sets it when it sends.
void ReportEngineLoad(bool& reported, bool load_success, uint32_t error_code);

bool IsDepthReported();
void SetDepthReported();
// Sent once per machine. `try_no` is the one that was read when the scan began.
void ReportScanLayers(int32_t try_no, uint32_t milliseconds, uint64_t size, int32_t layers);

// These two have no gate of their own: ask `ReportSettings::IsSlow` first.
void ReportScanPerf(uint32_t soft_id, uint32_t sub_type, const std::wstring& path,
                    const std::wstring& wildcard, uint32_t milliseconds, uint32_t folder_count,
                    uint32_t file_count);
void ReportDetectPerf(uint32_t soft_id, const std::wstring& path, const std::wstring& wildcard,
                      uint32_t milliseconds);

// Their form of a wildcard list: each pattern with ";" behind it.
std::wstring FormatWildcardList(std::span<const std::wstring> wildcards);

}  // namespace zjunksweep

// The usage reports about the enumeration cache.
#pragma once

#include <cstdint>
#include <string>

#include "EnumDisk/cache_mgr.h"

namespace zjunksweep {

// Whether this machine is to report single files. About one in nine is drawn for it, and stays so
// until `ClearFullScanReport`, which ends its reports for good.
bool DecideFullScanReport();
void ClearFullScanReport();

// Such as "WIN7_X64". A system without a name of its own has only the second half.
std::wstring GetOsTag();

void ReportDeepCleanFile(const CachedFile& file, const std::wstring& pattern, uint32_t file_type);

// `cached_bytes` are the part of `found_bytes` that came from a cache made at `cache_time`.
void SendFullDiskScanReport(uint64_t found_bytes, uint64_t cached_bytes, int64_t cache_time);

}  // namespace zjunksweep

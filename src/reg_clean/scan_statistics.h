// What the scanners of one registry scan cost. There is one account for the process.
#pragma once

#include <cstdint>
#include <string>

#include "reg_clean/scanner_table.h"

namespace zjunksweep {

void AddRegScanCost(ScannerKind kind, const std::wstring& scanner_name, uint32_t milliseconds);
void CountExtensionItem();

// Ends a scan of the registry: reports the account, and forgets it and the answers of the scan's
// file tests.
void ReportRegScanStatistics();

}  // namespace zjunksweep

#pragma once

namespace zjunksweep {

// Ends a scan of the registry: reports what its scanners cost, and forgets that and the answers of
// its file tests.
void ReportRegScanStatistics();

}  // namespace zjunksweep

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zjunksweep {

std::optional<uint32_t> GetClusterSize(const std::wstring& root);

// A cluster size of 0 leaves the size as it is.
uint64_t RoundUpToCluster(uint32_t cluster_size, uint64_t size);

// Rounds to the clusters of the path's drive, which is asked once per process. A path without a
// drive letter leaves the size as it is.
uint64_t GetSizeOnDisk(uint64_t size, std::wstring_view path);

}  // namespace zjunksweep

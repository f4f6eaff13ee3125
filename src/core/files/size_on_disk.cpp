#include "core/files/size_on_disk.h"

#include "core/platform/win32.h"

#include <array>
#include <atomic>

#include "core/files/path_text.h"
#include "core/text/ascii.h"

namespace zjunksweep {
namespace {

// By drive letter; 0 until the drive has answered.
using ClusterSizeCache = std::array<std::atomic<uint32_t>, L'z' - L'a' + 1>;

ClusterSizeCache& GetClusterSizeCache() {
  static ClusterSizeCache cache;
  return cache;
}

}  // namespace

std::optional<uint32_t> GetClusterSize(const std::wstring& root) {
  DWORD sectors = 0;
  DWORD sector_size = 0;
  DWORD free_clusters = 0;
  DWORD clusters = 0;
  if (!GetDiskFreeSpaceW(root.c_str(), &sectors, &sector_size, &free_clusters, &clusters))
    return std::nullopt;
  return sectors * sector_size;
}

uint64_t RoundUpToCluster(uint32_t cluster_size, uint64_t size) {
  if (cluster_size == 0) return size;
  return size + (cluster_size - size % cluster_size) % cluster_size;
}

uint64_t GetSizeOnDisk(uint64_t size, std::wstring_view path) {
  if (PathRootLength(path) == 0) return size;
  std::atomic<uint32_t>& cluster_size = GetClusterSizeCache()[ToLowerAscii(path[0]) - L'a'];
  if (cluster_size == 0) cluster_size = GetClusterSize({path[0], L':', L'\\'}).value_or(0);
  return RoundUpToCluster(cluster_size, size);
}

}  // namespace zjunksweep

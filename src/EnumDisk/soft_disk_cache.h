// How work items get at the cached files of a catalogue item.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "core/files/file_limits.h"

namespace zjunksweep {

class IEnumSoftDiskCacheCallBack {
 public:
  struct Answer {
    bool take = false;
    bool go_on = true;
  };

  // Offers a file. The one whose answer ends the offers is not taken.
  virtual Answer OnSoftFile(const std::wstring& path) = 0;
  // After the last offer, for each file that was taken, with the limits of its rule.
  virtual void OnSoftFileEx(const std::wstring& path, uint32_t sub_id, uint64_t size,
                            const FileLimits& limits) = 0;

 protected:
  ~IEnumSoftDiskCacheCallBack() = default;
};

class ISoftDiskCacheScanerMgr {
 public:
  // Those under which files were filed, even if none is left.
  virtual std::set<uint32_t> GetCachedSubIds(uint32_t soft_id) const = 0;
  // Leaves out files that are gone, and those of rules that the false-alarm filter has withdrawn.
  virtual void EnumSoftFiles(uint32_t soft_id, uint32_t sub_id,
                             IEnumSoftDiskCacheCallBack& callback) = 0;

 protected:
  ~ISoftDiskCacheScanerMgr() = default;
};

}  // namespace zjunksweep

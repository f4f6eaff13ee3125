// `data\zdecache.dat`: the files that an earlier enumeration matched. Another part of the suite
// writes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "EnumDisk/rule_set.h"

namespace zjunksweep {

struct CachedFile {
  std::wstring path;
  RuleKey rule;
  uint64_t size = 0;
  // The serial number of the volume that the file was found on, where the writer recorded it.
  std::optional<uint32_t> volume;
};

class ZDiskEnumCacheMgr {
 public:
  class DiskEnumCacheCallback {
   public:
    // The file's size is the one by which it was judged.
    virtual void OnCacheItem(const CachedFile& file, const AccEnumRule& rule) = 0;

   protected:
    ~DiskEnumCacheCallback() = default;
  };

  // Replaces the records with those of the file. False when the data folder has no sound one.
  bool Init();

  bool HasRecords() const { return !records_.empty(); }
  // When the file was made, in seconds; 0 without one.
  int64_t time() const { return time_; }

  // Hands over, in file order, the files that their rules still name: that are still there, on the
  // volume where they were found (where that is recorded), at a place that may be junk, and whose
  // names and further conditions their rules take.
  void MatchCachedItems(DiskEnumRuleSet& rules, DiskEnumCacheCallback& callback,
                        const std::atomic<bool>& stop) const;

 private:
  bool LoadCacheFile();
  void MatchCachedItem(CachedFile file, DiskEnumRuleSet& rules, DiskEnumCacheCallback& callback,
                       HitPlaces& places) const;

  std::vector<CachedFile> records_;
  int64_t time_ = 0;
  // The files of a fresh cache are measured again; an older one's sizes are taken as recorded.
  bool is_fresh_ = false;
};

}  // namespace zjunksweep

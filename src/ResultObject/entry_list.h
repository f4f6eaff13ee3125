#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "ResultObject/sub_item_result.h"

namespace zjunksweep {

// The entries of a result, in the order in which they were found. Paths are compared without
// regard to case.
class EntryList {
 public:
  ZTrashSubItemResultBase& Add(std::unique_ptr<ZTrashSubItemResultBase> entry);
  // Null when an entry with the same path is held already.
  ZTrashSubItemResultBase* AddIfNew(std::unique_ptr<ZTrashSubItemResultBase> entry);

  // The first entry with this path; null when there is none.
  const IZSubItemResult* Find(std::wstring_view path) const;
  // The same among the entries that did not come through the disk cache.
  const IZSubItemResult* FindUncached(std::wstring_view path) const;

  size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  struct Slot {
    size_t hash = 0;
    const ZTrashSubItemResultBase* entry = nullptr;
    const ZTrashSubItemResultBase* uncached = nullptr;
  };

  // The slot of this path or the free one that it would take, with the path's hash in it.
  Slot& FindSlot(std::wstring_view path) const;
  static void Index(Slot& slot, const ZTrashSubItemResultBase& entry);
  // Afterwards every entry is indexed and there is room for one more.
  void UpdateIndex() const;
  void GrowIndex() const;

  std::vector<std::unique_ptr<ZTrashSubItemResultBase>> entries_;
  // A hash table with linear probing, at most half full: a standard one would allocate for each
  // entry, which a scan feels. Most lists are never searched, so it is filled only on demand.
  mutable std::vector<Slot> index_;
  mutable size_t indexed_count_ = 0;
};

}  // namespace zjunksweep

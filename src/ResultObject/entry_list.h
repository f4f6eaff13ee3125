#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ResultObject/sub_item_result.h"
#include "core/text/letter_case.h"

namespace zjunksweep {

// The entries of a result, in the order in which they were found.
class EntryList {
 public:
  ZTrashSubItemResultBase& Add(std::unique_ptr<ZTrashSubItemResultBase> entry);
  // Null when an entry with the same path is held already.
  ZTrashSubItemResultBase* AddIfNew(std::unique_ptr<ZTrashSubItemResultBase> entry);

  // The first entry with this path, in any case of letters; null when there is none.
  const IZSubItemResult* Find(std::wstring_view path) const;

  size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  void UpdateIndex() const;

  std::vector<std::unique_ptr<ZTrashSubItemResultBase>> entries_;
  // Most lists are never searched, so entries are indexed only when a search needs them.
  mutable std::pmr::monotonic_buffer_resource index_memory_;
  mutable std::pmr::unordered_map<std::wstring_view, const IZSubItemResult*, HashNoCase,
                                  EqualNoCase>
      index_{&index_memory_};
  mutable size_t indexed_count_ = 0;
};

}  // namespace zjunksweep

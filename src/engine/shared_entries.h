// A file or folder that several items found is one entry of the scan and of the clean: each item
// lists it, but it is cleaned, reported and counted once.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ResultObject/soft_item_result.h"
#include "core/files/trash_tally.h"
#include "core/text/letter_case.h"

namespace zjunksweep {

// What the results of one scan add to its totals. The results must outlive it.
class JointTally {
 public:
  // What the item's result adds beside the results that were added before it. Those of built-in
  // items hold no files of rules and count as they are.
  TrashTally Add(uint32_t item_id, const IZSoftItemResult& result);

 private:
  void Hold(const IZSoftItemResult& result);

  // Until a second result comes, the first is only kept: a scan of one item needs no look-ups.
  const IZSoftItemResult* first_ = nullptr;
  // The entries own the texts.
  std::unordered_set<std::wstring_view, HashNoCase, EqualNoCase> paths_;
};

// For one clean: the first of the results, in the order of the clean, that holds a path cleans it
// for all; the entries of the others are passed over and then take its outcome.
class SharedEntries {
 public:
  // `cleaned` are the results to clean, in order, and `others` the rest. They must outlive it.
  SharedEntries(std::span<IZSoftItemResult* const> cleaned,
                std::span<IZSoftItemResult* const> others);
  // The entries that the clean passes over.
  size_t passed_over() const { return passed_over_; }
  // After the clean.
  void Settle() const;

 private:
  struct Follower {
    const ZTrashSubItemResultBase* leader;
    ZTrashSubItemResultBase* entry;
    bool was_cleaned;
  };

  std::vector<Follower> followers_;
  size_t passed_over_ = 0;
};

}  // namespace zjunksweep

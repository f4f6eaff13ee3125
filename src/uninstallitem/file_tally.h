#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/reports/infoc_reporter.h"
#include "core/text/letter_case.h"

namespace zjunksweep {

// Files, or registry entries, with their sizes, in the order of their paths. Each counts once, in
// whichever case it is added.
class FileTally {
 public:
  FileTally() = default;
  FileTally(FileTally&&) = default;
  FileTally& operator=(FileTally&&) = default;

  void Add(std::wstring path, uint64_t size) {
    if (paths_.contains(path)) return;
    paths_.insert(sizes_.emplace(std::move(path), size).first->first);
    bytes_ += size;
  }

  uint32_t count() const { return sizes_.size(); }
  uint32_t kilobytes() const { return static_cast<uint32_t>(bytes_ / kBytesPerKilobyte); }

  auto begin() const { return sizes_.begin(); }
  auto end() const { return sizes_.end(); }

 private:
  std::map<std::wstring, uint64_t> sizes_;
  // Views of the keys above.
  std::unordered_set<std::wstring_view, HashNoCase, EqualNoCase> paths_;
  uint64_t bytes_ = 0;
};

}  // namespace zjunksweep

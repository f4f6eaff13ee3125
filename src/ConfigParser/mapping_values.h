#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/text/letter_case.h"

namespace zjunksweep {

// What the mappings of one list have resolved to, by name in any case.
class MappingValues {
 public:
  // `value` has ";" between its elements. Of two mappings with one name the first holds, even when
  // its value is empty.
  void Add(std::wstring_view name, std::wstring_view value);

  // The elements that are not empty; none for an unknown name.
  std::span<const std::wstring> FindMappingValue(std::wstring_view name) const;

 private:
  std::unordered_map<std::wstring, std::vector<std::wstring>, HashNoCase, EqualNoCase> elements_;
};

}  // namespace zjunksweep

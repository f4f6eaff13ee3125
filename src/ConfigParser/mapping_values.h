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
  // its value is empty. `is_users` tells that the user whose programs run here could have written
  // it: it was read from the user's hive or from a file that the user may change.
  void Add(std::wstring_view name, std::wstring_view value, bool is_users = false);

  // Whether a mapping of the list has that name, whatever its value.
  bool IsMapping(std::wstring_view name) const { return values_.contains(name); }
  // The elements that are not empty; none for an unknown name.
  std::span<const std::wstring> FindMappingValue(std::wstring_view name) const;
  bool IsUsersValue(std::wstring_view name) const;

 private:
  struct Value {
    std::vector<std::wstring> elements;
    bool is_users = false;
  };

  std::unordered_map<std::wstring, Value, HashNoCase, EqualNoCase> values_;
};

}  // namespace zjunksweep

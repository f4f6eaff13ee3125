// Comparing texts without regard to case, as the file system and the registry do.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zjunksweep {

std::wstring ToLowerCopy(std::wstring_view text);

bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
// Narrow text folds the ASCII letters only.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix);
bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix);
bool ContainsNoCase(std::wstring_view text, std::wstring_view part);

// For hashed containers of texts; both allow look-ups by a view.
struct HashNoCase {
  using is_transparent = void;
  size_t operator()(std::wstring_view text) const;
};
struct EqualNoCase {
  using is_transparent = void;
  bool operator()(std::wstring_view a, std::wstring_view b) const { return EqualsNoCase(a, b); }
};

}  // namespace zjunksweep

#include "core/text/wildcard.h"

#include <optional>

#include "core/text/ascii.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {

bool WildcardMatchNoCase(std::wstring_view pattern, std::wstring_view name) {
  // Only the last star is ever retried, so no pattern costs more than pattern times name.
  std::optional<size_t> behind_star;
  size_t star_match_end = 0;
  size_t p = 0;
  for (size_t n = 0; n < name.size();) {
    if (p < pattern.size() && pattern[p] == L'*') {
      if (++p == pattern.size()) return true;
      behind_star = p;
      star_match_end = n;
    } else if (p < pattern.size() &&
               (pattern[p] == L'?' || ToLowerAscii(pattern[p]) == ToLowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (behind_star) {
      p = *behind_star;
      n = ++star_match_end;
    } else {
      return false;
    }
  }
  return pattern.find_first_not_of(L'*', p) == std::wstring_view::npos;
}

bool MatchesStarPattern(std::wstring_view pattern, std::wstring_view name) {
  const auto ends = SplitAtFirst(pattern, L'*');
  if (!ends) return EqualsNoCase(pattern, name);
  // The two ends may not share a letter: "ab*ba" holds four of them.
  return name.size() >= ends->before.size() + ends->after.size() &&
         StartsWithNoCase(name, ends->before) && EndsWithNoCase(name, ends->after);
}

}  // namespace zjunksweep

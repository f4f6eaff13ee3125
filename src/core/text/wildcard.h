#pragma once

#include <string_view>

namespace zjunksweep {

// "*" is any run of characters and "?" any one; ASCII letters match in either case.
bool WildcardMatchNoCase(std::wstring_view pattern, std::wstring_view name);

// The simpler form of the rule database: the name begins with what stands before the pattern's
// first "*" and, after that, ends with what stands behind it, or equals a pattern without one; all
// in any case.
bool MatchesStarPattern(std::wstring_view pattern, std::wstring_view name);

}  // namespace zjunksweep

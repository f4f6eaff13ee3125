// Cutting and joining texts. A view that is returned points into the argument.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zjunksweep {

inline constexpr std::wstring_view kWhiteSpace = L" \t\r\n\v\f";

std::wstring_view TrimLeft(std::wstring_view text, std::wstring_view characters = kWhiteSpace);
std::wstring_view TrimRight(std::wstring_view text, std::wstring_view characters = kWhiteSpace);
std::wstring_view Trim(std::wstring_view text, std::wstring_view characters = kWhiteSpace);
std::wstring_view TrimAtNul(std::wstring_view text);
// The system reads a name or a path up to its first zero, so one with a zero names something else.
bool HasEmbeddedZero(std::wstring_view text);
// Drops every leading "<" and every trailing ">".
std::wstring_view StripAngleBrackets(std::wstring_view text);

// Every part, the empty ones too; a text without the delimiter is one part.
std::vector<std::wstring> SplitTextAtChar(std::wstring_view text, wchar_t delimiter);

struct TextHalves {
  std::wstring_view before;
  std::wstring_view after;
};
// The two sides of the first delimiter, or nothing when there is none.
std::optional<TextHalves> SplitAtFirst(std::wstring_view text, wchar_t delimiter);

std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to);

// Joins anything that converts to a view, with one allocation.
std::wstring Concat(const auto&... parts) {
  std::wstring text;
  text.reserve((std::wstring_view(parts).size() + ...));
  (text.append(parts), ...);
  return text;
}

// A text taken apart at a pair of percent signs, which belong to none of the pieces.
struct PercentToken {
  std::wstring_view prefix;
  std::wstring_view name;
  std::wstring_view suffix;
};
// The first pair at or after `from`.
std::optional<PercentToken> FindPercentToken(std::wstring_view text, size_t from = 0);

// Text from outside the rule database stands in a rule's text with its percent signs masked, so
// that no walk over the rule's own tokens reads them. No name on disk holds the mask.
inline constexpr wchar_t kMaskedPercent = L'\x1';
inline std::wstring MaskPercentSigns(std::wstring_view text) {
  return ReplaceAll(text, L"%", {&kMaskedPercent, 1});
}
inline std::wstring UnmaskPercentSigns(std::wstring_view text) {
  return ReplaceAll(text, {&kMaskedPercent, 1}, L"%");
}

}  // namespace zjunksweep

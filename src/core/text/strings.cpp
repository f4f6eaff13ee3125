#include "core/text/strings.h"

#include <algorithm>

namespace zjunksweep {

std::wstring_view TrimLeft(std::wstring_view text, std::wstring_view characters) {
  return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::wstring_view TrimRight(std::wstring_view text, std::wstring_view characters) {
  return text.substr(0, text.find_last_not_of(characters) + 1);
}

std::wstring_view Trim(std::wstring_view text, std::wstring_view characters) {
  return TrimRight(TrimLeft(text, characters), characters);
}

std::wstring_view TrimAtNul(std::wstring_view text) { return text.substr(0, text.find(L'\0')); }

bool HasEmbeddedZero(std::wstring_view text) { return TrimAtNul(text).size() != text.size(); }

std::wstring_view StripAngleBrackets(std::wstring_view text) {
  return TrimRight(TrimLeft(text, L"<"), L">");
}

std::vector<std::wstring> SplitTextAtChar(std::wstring_view text, wchar_t delimiter) {
  std::vector<std::wstring> parts;
  while (const auto halves = SplitAtFirst(text, delimiter)) {
    parts.emplace_back(halves->before);
    text = halves->after;
  }
  parts.emplace_back(text);
  return parts;
}

std::optional<TextHalves> SplitAtFirst(std::wstring_view text, wchar_t delimiter) {
  const size_t position = text.find(delimiter);
  if (position == std::wstring_view::npos) return std::nullopt;
  return TextHalves{text.substr(0, position), text.substr(position + 1)};
}

std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to) {
  std::wstring result;
  for (size_t at; !from.empty() && (at = text.find(from)) != std::wstring_view::npos;) {
    result.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return result.append(text);
}

std::optional<PercentToken> FindPercentToken(std::wstring_view text, size_t from) {
  const size_t open = text.find(L'%', from);
  if (open == std::wstring_view::npos) return std::nullopt;
  const auto rest = SplitAtFirst(text.substr(open + 1), L'%');
  if (!rest) return std::nullopt;
  return PercentToken{text.substr(0, open), rest->before, rest->after};
}

}  // namespace zjunksweep

#include "EnumDisk/name_pattern.h"

#include <utility>

#include "core/text/wildcard.h"

namespace zjunksweep {
namespace {

// The two cases of an ASCII letter share a bit, which no digit or dot has.
constexpr uint64_t CharacterBit(wchar_t c) {
  constexpr int kBitsPerHalf = 32;
  return uint64_t{1} << (c % kBitsPerHalf + (c >= L'A' ? kBitsPerHalf : 0));
}

}  // namespace

NameToMatch::NameToMatch(std::wstring_view text) : text_(text) {
  for (const wchar_t c : text) characters_ |= CharacterBit(c);
}

NamePattern::NamePattern(std::wstring text, int32_t style) : text_(std::move(text)), style_(style) {
  if (style_ == kRegexStyle) {
    regex_.emplace(text_, Regex::Case::kSensitive);
    return;
  }
  for (const wchar_t c : text_) {
    if (c != L'*' && c != L'?') needed_characters_ |= CharacterBit(c);
  }
}

bool NamePattern::MatchesText(std::wstring_view name) const {
  return regex_ ? regex_->Search(name) : WildcardMatchNoCase(text_, name);
}

}  // namespace zjunksweep

#include "core/text/letter_case.h"

#include "core/platform/win32.h"

#include <algorithm>

#include "core/text/ascii.h"

namespace zjunksweep {
namespace {

wchar_t ToLower(wchar_t c) {
  if (c <= kLastAscii) return ToLowerAscii(c);
  CharLowerBuffW(&c, 1);
  return c;
}

bool SameLetter(wchar_t a, wchar_t b) { return a == b || ToLower(a) == ToLower(b); }

}  // namespace

std::wstring ToLowerCopy(std::wstring_view text) {
  std::wstring lower(text);
  for (wchar_t& c : lower) c = ToLower(c);
  return lower;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
  return std::ranges::equal(a, b, [](wchar_t x, wchar_t y) { return SameLetter(x, y); });
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ToLowerAscii<char>, ToLowerAscii<char>);
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool ContainsNoCase(std::wstring_view text, std::wstring_view part) {
  return part.empty() || !std::ranges::search(text, part, SameLetter).empty();
}

// FNV-1a.
size_t HashNoCase::operator()(std::wstring_view text) const {
  constexpr size_t kOffsetBasis = 2166136261;
  constexpr size_t kPrime = 16777619;
  size_t hash = kOffsetBasis;
  for (const wchar_t c : text) hash = (hash ^ ToLower(c)) * kPrime;
  return hash;
}

}  // namespace zjunksweep

#include "core/text/numbers.h"

#include <concepts>
#include <limits>

#include "core/text/ascii.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

constexpr std::wstring_view kDecimalDigits = L"0123456789";
constexpr std::wstring_view kHexDigits = L"0123456789abcdef";

template <std::integral Number>
Number Parse(std::wstring_view text, std::wstring_view digits) {
  text = TrimLeft(text);
  const bool negative = text.starts_with(L'-');
  if (negative || text.starts_with(L'+')) text.remove_prefix(1);
  if (digits == kHexDigits && StartsWithNoCase(text, L"0x")) text.remove_prefix(2);

  uint64_t limit = std::numeric_limits<Number>::max();
  if (negative && std::signed_integral<Number>) ++limit;
  uint64_t magnitude = 0;
  for (const wchar_t c : text) {
    const size_t digit = digits.find(ToLowerAscii(c));
    if (digit == std::wstring_view::npos) break;
    magnitude =
        magnitude > (limit - digit) / digits.size() ? limit : magnitude * digits.size() + digit;
  }
  return static_cast<Number>(negative ? 0 - magnitude : magnitude);
}

}  // namespace

int32_t ParseInt32(std::wstring_view text) { return Parse<int32_t>(text, kDecimalDigits); }
uint32_t ParseUInt32(std::wstring_view text) { return Parse<uint32_t>(text, kDecimalDigits); }
int64_t ParseInt64(std::wstring_view text) { return Parse<int64_t>(text, kDecimalDigits); }
uint64_t ParseUInt64(std::wstring_view text) { return Parse<uint64_t>(text, kDecimalDigits); }
uint32_t ParseHex32(std::wstring_view text) { return Parse<uint32_t>(text, kHexDigits); }

}  // namespace zjunksweep

/*
 * Holds tables and one-line checks for the text helpers: wildcard and regular expression matching,
 * number parsing, and the cutting, comparing and validating of texts. The checks share no state,
 * so they can be added or moved freely.
 */
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/regex.h"
#include "core/text/strings.h"
#include "core/text/wildcard.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

TEST_CASE("wildcards") {
  const struct {
    std::wstring pattern, name;
    // What WildcardMatchNoCase and MatchesStarPattern give. The second takes no question mark and
    // no second star, but it equates É with é, which the first does not. The parts around a star
    // may not overlap: ab*ba needs at least four characters.
    bool full, star;
  } cases[] = {
      {L"*.TMP", L"a.tmp", true, true},
      {L"a?c", L"abc", true, false},
      {L"a?c", L"ac", false, false},
      {L"*a*b", L"xaxb", true, false},
      {L"", L"", true, true},
      {L"abc", L"ab", false, false},
      {L"log*", L"LOGfile", true, true},
      {L"*ab", L"aab", true, true},
      {L"a**", L"a", true, false},
      {L"É*", L"été", false, true},
      {L"*.log", L"a.log.old", false, false},
      {L"ab*ba", L"aba", false, false},
      {L"ab*ba", L"abba", true, true},
  };
  for (const auto& c : cases) {
    CAPTURE(c.pattern);
    CHECK(WildcardMatchNoCase(c.pattern, c.name) == c.full);
    CHECK(MatchesStarPattern(c.pattern, c.name) == c.star);
  }
}

TEST_CASE("a regular expression is searched for; an invalid or runaway one matches nothing") {
  CHECK(RegexMatchNoCase(LR"(cache\d+)", L"MY CACHE12 DIR"));
  CHECK_FALSE(Regex(L"cache", Regex::Case::kSensitive).Search(L"CACHE"));
  CHECK_FALSE(RegexMatchNoCase(L"^cache$", L"caches"));
  CHECK(RegexMatchNoCase(L"^缓存.$", L"缓存\xD800"));
  CHECK_FALSE(RegexMatchNoCase(L"(a", L"(a"));
  // Backtracking over 200 letters exhausts the search, and the result is no match even though the
  // final b would satisfy the second branch.
  CHECK_FALSE(RegexMatchNoCase(L"^(a+)+$|b", std::wstring(200, L'a') + L'b'));
  // Nested empty groups would match any text, so a false result means that the pattern itself was
  // refused.
  CHECK_FALSE(RegexMatchNoCase(std::wstring(50'000, L'(') + std::wstring(50'000, L')'), L"a"));
}

TEST_CASE("numbers are read as atoi reads them, and do not overflow") {
  CHECK(ParseInt32(L" \t-12abc") == -12);
  CHECK(ParseInt32(L"x1") == 0);
  CHECK(ParseInt32(L"99999999999999999999999") == INT32_MAX);
  CHECK(ParseInt32(L"-2147483649") == INT32_MIN);
  // A negative number wraps in the unsigned parser, whereas the signed one stops at its limits.
  CHECK(ParseUInt32(L"-1") == UINT32_MAX);
  CHECK(ParseInt64(L"+5000000000") == 5'000'000'000);
  CHECK(ParseUInt64(L"18446744073709551614") == UINT64_MAX - 1);
  CHECK(ParseHex32(L" 0x1F") == 31);
  CHECK(ParseHex32(L"20") == 32);
}

TEST_CASE("cutting, comparing and converting texts") {
  CHECK(SplitTextAtChar(L"a;;b;", L';') == Texts{L"a", L"", L"b", L""});
  CHECK(StripAngleBrackets(L"<<a>b>>") == L"a>b");
  CHECK(StripAngleBrackets(L">a<") == L">a<");
  // The search starts at 3, past %a%. From 2 it would pair that token's closing sign with the next
  // opening one.
  CHECK(FindPercentToken(L"%a%\\%b%\\c", 3)->name == L"b");
  CHECK_FALSE(FindPercentToken(L"50%"));
  CHECK(HashNoCase()(L"C:\\Ärger") == HashNoCase()(L"c:\\äRGER"));
  CHECK(IsValidUtf8("缓存"));
  CHECK_FALSE(IsValidUtf8("\xBB\xBA\xB4\xE6"));
}

}  // namespace

}  // namespace zjunksweep

#pragma once

#include <memory>
#include <string_view>

namespace zjunksweep {

// A compiled regular expression in Perl's syntax, for one thread at a time. One that is invalid, or
// that runs away on a subject, matches nothing.
class Regex {
 public:
  enum class Case { kSensitive, kIgnored };

  Regex(std::wstring_view pattern, Case letter_case);
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;
  ~Regex();

  // Whether the pattern is found anywhere in the subject.
  bool Search(std::wstring_view subject) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

// Compiles for one search; keep a `Regex` for more.
bool RegexMatchNoCase(std::wstring_view pattern, std::wstring_view subject);

}  // namespace zjunksweep

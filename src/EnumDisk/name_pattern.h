#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/regex.h"

namespace zjunksweep {

// A file name that is to meet many patterns. It knows roughly which characters it has, which rules
// most wildcards out without a look at the text.
class NameToMatch {
 public:
  explicit NameToMatch(std::wstring_view text);

 private:
  friend class NamePattern;

  std::wstring_view text_;
  uint64_t characters_ = 0;
};

// What a rule asks of a file's name. Matching allocates nothing.
class NamePattern {
 public:
  // A regular expression minds case and may match anywhere in the name. Any other style is a
  // wildcard for the whole name.
  static constexpr int32_t kRegexStyle = 1;

  NamePattern(std::wstring text, int32_t style);

  const std::wstring& text() const { return text_; }
  int32_t style() const { return style_; }

  bool Matches(const NameToMatch& name) const {
    return (needed_characters_ & ~name.characters_) == 0 && MatchesText(name.text_);
  }

 private:
  bool MatchesText(std::wstring_view name) const;

  std::wstring text_;
  int32_t style_;
  uint64_t needed_characters_ = 0;
  std::optional<Regex> regex_;
};

}  // namespace zjunksweep

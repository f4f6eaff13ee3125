#include "core/text/regex.h"

#include <pcre2.h>

#include <cstdint>
#include <new>

namespace zjunksweep {
namespace {

// Subjects are names, for which an honest pattern needs a tiny part of these.
constexpr uint32_t kMatchStepLimit = 200'000;
constexpr uint32_t kHeapLimitKilobytes = 4096;

template <auto Free>
struct Freer {
  void operator()(auto* object) const { Free(object); }
};

PCRE2_SPTR CodeUnits(std::wstring_view text) {
  return reinterpret_cast<PCRE2_SPTR>(text.empty() ? L"" : text.data());
}

}  // namespace

struct Regex::Compiled {
  std::unique_ptr<pcre2_code, Freer<pcre2_code_free>> code;
  std::unique_ptr<pcre2_match_context, Freer<pcre2_match_context_free>> limits{
      pcre2_match_context_create(nullptr)};
  std::unique_ptr<pcre2_match_data, Freer<pcre2_match_data_free>> match{
      pcre2_match_data_create(1, nullptr)};
};

// Not in UTF mode: a file name need not be valid UTF-16.
Regex::Regex(std::wstring_view pattern, Case letter_case)
    : compiled_(std::make_unique<Compiled>()) {
  if (!compiled_->limits || !compiled_->match) throw std::bad_alloc();
  pcre2_set_match_limit(compiled_->limits.get(), kMatchStepLimit);
  pcre2_set_heap_limit(compiled_->limits.get(), kHeapLimitKilobytes);
  int error = 0;
  PCRE2_SIZE error_offset = 0;
  compiled_->code.reset(pcre2_compile(CodeUnits(pattern), pattern.size(),
                                      letter_case == Case::kIgnored ? PCRE2_CASELESS : 0, &error,
                                      &error_offset, nullptr));
}

Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;
Regex::~Regex() = default;

bool Regex::Search(std::wstring_view subject) const {
  return compiled_->code && pcre2_match(compiled_->code.get(), CodeUnits(subject), subject.size(),
                                        0, 0, compiled_->match.get(), compiled_->limits.get()) >= 0;
}

bool RegexMatchNoCase(std::wstring_view pattern, std::wstring_view subject) {
  return Regex(pattern, Regex::Case::kIgnored).Search(subject);
}

}  // namespace zjunksweep

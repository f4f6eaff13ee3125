#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace zjunksweep {

// Bounds the texts that one path of the database may grow into. Mapping values are written by other
// programs, and one that holds tokens or patterns itself can multiply without end. A text that
// cannot be paid for is left out whole.
class ExpansionBudget {
 public:
  // Each is enough for so many paths of ordinary length.
  static ExpansionBudget ForTokens() { return ExpansionBudget(2'000); }
  static ExpansionBudget ForListings() { return ExpansionBudget(50'000); }

  bool is_spent() const { return left_ == 0; }

  bool Pay(std::wstring_view text) {
    left_ -= std::min(left_, kCostOfAnyText + text.size());
    return !is_spent() && text.size() <= kLongestText;
  }

 private:
  static constexpr size_t kCostOfAnyText = 64;
  static constexpr size_t kOrdinaryLength = 64;
  static constexpr size_t kLongestText = 1024;

  explicit ExpansionBudget(size_t texts) : left_(texts * (kCostOfAnyText + kOrdinaryLength)) {}

  size_t left_;
};

}  // namespace zjunksweep

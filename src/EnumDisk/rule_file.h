// The rules by which junk is known anywhere on a disk, and the file that holds them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "EnumDisk/hit_filter.h"
#include "EnumDisk/name_pattern.h"

namespace zjunksweep {

// Files and hosts may give any other number, under which there are no rules.
enum class RuleKind : uint32_t { kFirst = 1, kSecond = 2 };
inline constexpr std::array kRuleKinds = {RuleKind::kFirst, RuleKind::kSecond};

// Ordered as names are tried against the rules.
struct RuleKey {
  auto operator<=>(const RuleKey&) const = default;

  RuleKind kind{};
  uint32_t id = 0;
};

struct AccEnumRule {
  uint32_t soft_id = 0;
  std::vector<uint32_t> sub_ids;
  NamePattern pattern;
  HitFilter filter;
};

using AccEnumRules = std::map<RuleKey, AccEnumRule>;

bool IsKnownKind(RuleKind kind);

// Reads `data\zaccenum.dat`. Nothing when it is missing or damaged; incomplete rules are left out.
std::optional<AccEnumRules> ReadAccEnumRuleFile();

}  // namespace zjunksweep

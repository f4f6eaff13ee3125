#include "ConfigParser/scan_rules.h"

#include <algorithm>
#include <tuple>

#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

using List = std::vector<std::wstring>;

bool IsSameList(const List& a, const List& b) { return std::ranges::equal(a, b, EqualNoCase()); }

bool IsSameList(const std::optional<List>& a, const std::optional<List>& b) {
  return a && b ? IsSameList(*a, *b) : !a && !b;
}

auto ExactFields(const ZJunkSweepRuleItem& rule) {
  return std::tie(rule.sub_id, rule.level, rule.is_users_place, rule.recursion, rule.del_folder,
                  rule.depth, rule.file_time_limit, rule.visit_time_limit, rule.dir2, rule.depth2,
                  rule.file_time_limit2, rule.del_old_ver, rule.current_ver, rule.uuid,
                  rule.script_file_time_limit);
}

}  // namespace

bool ZJunkSweepRuleItem::IsSame(const ZJunkSweepRuleItem& other) const {
  return ExactFields(*this) == ExactFields(other) && EqualsNoCase(path, other.path) &&
         EqualsNoCase(name_regular, other.name_regular) && IsSameList(wildcard, other.wildcard) &&
         IsSameList(filtration, other.filtration) && IsSameList(wildcard2, other.wildcard2) &&
         IsSameList(filtration2, other.filtration2);
}

size_t ZJunkSweepRuleItem::Hash() const {
  constexpr size_t kFactor = 31;
  size_t hash = sub_id * kFactor + level;
  const auto add = [&](std::wstring_view text) { hash = hash * kFactor + HashNoCase()(text); };
  for (const std::wstring* text : {&path, &name_regular, &current_ver, &uuid}) add(*text);
  std::ranges::for_each(wildcard, add);
  std::ranges::for_each(filtration, add);
  return hash;
}

}  // namespace zjunksweep

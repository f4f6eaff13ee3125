/*
 * Settles once, at construction, which of a rule's first and second settings hold, and then judges
 * directory entries by them. Files must pass the masks, both age limits, the exclusions and the
 * name pattern, while folders skip the masks and ages.
 */
#include "ScanObject/rule_context.h"

#include <algorithm>

#include "core/text/wildcard.h"

namespace zjunksweep {
namespace {

int32_t ChooseDepth(const ZJunkSweepRuleItem& rule, const ZScanLayersState& layers) {
  int32_t depth = rule.depth;
  if (layers.enabled) depth = rule.depth2 == rule.kNotGiven ? layers.layers : rule.depth2;
  // Without recursion the depth is at most 0: a depth of 3 becomes 0, while -1 stays -1 and walks
  // nothing.
  return rule.recursion ? depth : std::min(depth, 0);
}

}  // namespace

RuleContext::RuleContext(const ZJunkSweepRuleItem& rule, const ZScanLayersState& layers)
    : depth_(ChooseDepth(rule, layers)),
      deletes_folders_(rule.del_folder),
      wildcards_(rule.wildcard),
      filtrations_(rule.filtration) {
  // Masks and exclusions change together. A rule with second masks but no second exclusions
  // excludes nothing in layers mode, and second exclusions without second masks are ignored.
  if (layers.enabled && rule.wildcard2) {
    wildcards_ = *rule.wildcard2;
    filtrations_ = rule.filtration2 ? *rule.filtration2 : std::span<const std::wstring>();
  }
  if (!rule.name_regular.empty()) name_pattern_.emplace(rule.name_regular, Regex::Case::kIgnored);
  // The second limits hold in both modes; without them layers mode tests no age.
  if (rule.file_time_limit2 || !layers.enabled) {
    write_age_ = rule.file_time_limit2.value_or(rule.file_time_limit);
    // A negative limit is none, but one that could not be read passes nothing.
    visit_age_.lower = rule.visit_time_limit == AgeLimits::kUnreadable
                           ? AgeLimits::kUnreadable
                           : std::max(rule.visit_time_limit, AgeLimits::kNone);
  }
}

bool RuleContext::Accepts(const FolderEntry& entry) const {
  const std::wstring_view name = entry.name();
  const bool is_candidate = entry.is_folder()
                                ? deletes_folders_
                                : WildcardAccept(name) && FileAgeTest(entry) && VisitAgeTest(entry);
  return is_candidate && FiltrationPass(name) && (!name_pattern_ || name_pattern_->Search(name));
}

bool RuleContext::FileAgeTest(const FolderEntry& entry) const {
  // The time was taken at construction, so a long walk measures every entry against the same
  // moment.
  return write_age_.Admit(ToTicks(entry.ftLastWriteTime), now_);
}

bool RuleContext::VisitAgeTest(const FolderEntry& entry) const {
  return visit_age_.Admit(ToTicks(entry.ftLastAccessTime), now_);
}

bool RuleContext::FiltrationPass(std::wstring_view name) const {
  // An empty list of exclusions lets every name through.
  return std::ranges::none_of(
      filtrations_, [&](const std::wstring& pattern) { return MatchesStarPattern(pattern, name); });
}

bool RuleContext::WildcardAccept(std::wstring_view name) const {
  // An empty list of masks, on the other hand, accepts no file.
  return std::ranges::any_of(wildcards_, [&](std::wstring_view pattern) {
    return pattern == kEveryName || MatchesStarPattern(pattern, name);
  });
}

}  // namespace zjunksweep

#include "EnumDisk/rule_set.h"

#include <utility>

#include "core/files/drives.h"

namespace zjunksweep {

void DiskEnumRuleSet::LoadAccEnumRules() {
  if (!loaded_) {
    auto rules = ReadAccEnumRuleFile();
    if (!rules) return;
    match_order_.reserve(rules->size());
    rules_ = std::move(*rules);
    for (const auto& entry : rules_) match_order_.push_back(&entry);
    loaded_ = true;
  }
  if (rules_.empty()) return;
  BuildDriveList();
  type_scanner_.LoadEngine();
}

void DiskEnumRuleSet::Unload() {
  loaded_ = false;
  match_order_.clear();
  rules_.clear();
  type_scanner_.UnloadEngine();
}

void DiskEnumRuleSet::BuildDriveList() { fixed_drives_ = GetFixedDriveNames(); }

std::vector<uint32_t> DiskEnumRuleSet::GetRuleIds(RuleKind kind) const {
  std::vector<uint32_t> ids;
  for (const auto& [key, rule] : rules_) {
    if (key.kind == kind) ids.push_back(key.id);
  }
  return ids;
}

const AccEnumRule* DiskEnumRuleSet::FindRuleByKind(RuleKey key) const {
  const auto found = rules_.find(key);
  return found != rules_.end() ? &found->second : nullptr;
}

std::optional<NameMatch> DiskEnumRuleSet::MatchName(std::wstring_view name) const {
  const NameToMatch subject(name);
  for (const auto* entry : match_order_) {
    const auto& [key, rule] = *entry;
    if (rule.pattern.Matches(subject)) return NameMatch{key, rule.pattern.style()};
  }
  return std::nullopt;
}

bool DiskEnumRuleSet::FilterHit(RuleKey key, const std::wstring& path, uint64_t size) {
  const auto found = rules_.find(key);
  return found != rules_.end() &&
         found->second.filter.Passes(path, size, fixed_drives_, type_scanner_);
}

}  // namespace zjunksweep

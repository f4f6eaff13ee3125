#include "ConfigParser/rule_expansion.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ConfigParser/place_listing.h"
#include "ConfigParser/token_walk.h"
#include "core/files/normal_path.h"
#include "core/files/path_text.h"
#include "core/files/user_access.h"
#include "core/platform/environment.h"

namespace zjunksweep {
namespace {

// The two texts in which the copies of a rule differ.
struct RuleCopy {
  TokenText path;
  TokenText current_ver;
};

bool SweepsEverything(const ZTrashDirRule& rule) {
  return rule.recursion || std::ranges::count(rule.wildcard, kEveryName) != 0;
}

bool IsAllowedPlace(const ZTrashDirRule& rule, const std::wstring& path) {
  const auto normal = NormalizePath(path);
  if (!normal) return false;
  const size_t drive_length = PathRootLength(*normal);
  // "C:\Windows::$INDEX_ALLOCATION" opens that folder under a name which no guard knows.
  if (normal->find(L':', drive_length) != std::wstring::npos) return false;
  const bool is_drive_root = drive_length != 0 && IsRootPath(*normal);
  return !is_drive_root || !SweepsEverything(rule);
}

void ExpandRule(const ZTrashDirRule& rule, const MappingValues& values,
                std::vector<ZJunkSweepRuleItem>& expanded) {
  TokenWalk tokens(values, rule.acceptenv);
  PlaceListing listing;
  for (std::vector<RuleCopy> pending = {{{rule.path}, {rule.current_ver}}}; !pending.empty();) {
    auto [path, current_ver] = std::move(pending.back());
    pending.pop_back();

    ExpandPathVariableOf(path);
    for (TokenText& other_path : tokens.Expand(path, AllDisk::kFixedDrives)) {
      pending.push_back({std::move(other_path), current_ver});
    }
    if (rule.del_old_ver) {
      for (TokenText& other_version : tokens.Expand(current_ver, AllDisk::kPlainName)) {
        pending.push_back({path, std::move(other_version)});
      }
    }

    for (const std::wstring& place : listing.ExpandRulePath(path.text)) {
      ZJunkSweepRuleItem& item = expanded.emplace_back(rule);
      item.current_ver = UnmaskPercentSigns(current_ver.text);
      item.path = ToAbsolutePath(UnmaskPercentSigns(place));
      item.is_users_place = path.holds_users_value;
      // The rule's own patterns may follow a value, so only now is it known where a mapping has
      // led.
      if (!IsAllowedPlace(rule, item.path) ||
          tokens.IsProtectedPlace({item.path, path.ends_with_mapping, path.holds_mapping}) ||
          (path.holds_users_value && !CanUserDeleteIn(item.path))) {
        item.path.clear();
      }
    }
  }
}

}  // namespace

std::vector<ZJunkSweepRuleItem> ExpandRulePaths(std::span<const ZTrashDirRule> rules,
                                                const MappingValues& values) {
  std::vector<ZJunkSweepRuleItem> expanded;
  expanded.reserve(rules.size());
  for (const ZTrashDirRule& rule : rules) ExpandRule(rule, values, expanded);
  return expanded;
}

}  // namespace zjunksweep

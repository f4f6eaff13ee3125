/*
 * Answers catalogue queries from the parsed rule database and adds what depends on the machine.
 * `Load` fills the database, and `RefreshInstallState` then sets the installed and residue flags
 * that the soft queries copy out. `BuildSoftScanRules` turns the rules of one soft into real paths
 * on first use and stores them in its blocks. The lookups share `FindById` and `SubItemsOf`, which
 * make an unknown id a null pointer or an empty span.
 */
#include "ConfigParser/configure_manager.h"

#include <algorithm>
#include <span>
#include <unordered_set>

#include "ConfigParser/config_parser.h"
#include "ConfigParser/install_detection.h"
#include "ConfigParser/mapping_resolution.h"
#include "ConfigParser/rule_expansion.h"
#include "zjunksweep/built_in_ids.h"

namespace zjunksweep {
namespace {

// Null when the map has no such id.
auto* FindById(auto& map, uint32_t id) {
  // The pointer is const when the map is, so the queries can only read, while `BuildSoftScanRules`
  // gets a soft that it may change.
  const auto entry = map.find(id);
  return entry == map.end() ? nullptr : &entry->second;
}

std::span<const ZTrashSubItemEntry> SubItemsOf(const ZTrashRuleDatabase& database,
                                               uint32_t soft_id) {
  if (const auto* entries = FindById(database.sub_items_by_soft, soft_id)) return *entries;
  return {};
}

struct HashRule {
  // Hashes the rule and not its address. Rules that `IsSame` holds equal must have equal hashes,
  // or the set in `BuildSoftScanRules` would keep both.
  size_t operator()(const ZJunkSweepRuleItem* rule) const { return rule->Hash(); }
};

struct SameRule {
  bool operator()(const ZJunkSweepRuleItem* a, const ZJunkSweepRuleItem* b) const {
    return a->IsSame(*b);
  }
};

}  // namespace

bool ZTrashConfigureManager::Load() {
  if (!loaded_) {
    // Removes what a failed attempt left, since the parser expects an empty database.
    database_.Clear();
    loaded_ = ZTrashConfigParser::Load(database_, version_);
  }
  return loaded_;
}

void ZTrashConfigureManager::Clear() {
  // The install flags and the expanded paths go with the database, so both must be worked out
  // again after the next load.
  database_.Clear();
  loaded_ = false;
}

void ZTrashConfigureManager::RefreshInstallState() {
  if (loaded_) DetectInstalledSofts();
}

void ZTrashConfigureManager::DetectInstalledSofts() {
  for (auto& [id, soft] : database_.softs) {
    const MappingValues values = ResolveMappings(soft.detect_info.mappings);
    // A built-in item counts as installed whatever the detection finds.
    soft.installed = IsSoftInstalled(soft.detect_info, values, id) || IsBuiltInItem(id);
    // Needs the line above first: residue is looked for only when the soft is not installed, so
    // both flags are never true together.
    soft.residue = !soft.installed && HasSoftResidue(soft.detect_info, values, id);
  }
}

uint32_t ZTrashConfigureManager::GetGroupOfSoft(uint32_t soft_id) const {
  const ZTrashSoftItem* soft = FindById(database_.softs, soft_id);
  return soft == nullptr ? kNoGroup : soft->gid;
}

std::vector<SoftItemInfo> ZTrashConfigureManager::GetSoftInfosOfGroup(uint32_t gid) const {
  std::vector<SoftItemInfo> infos;
  if (const auto* soft_ids = FindById(database_.soft_ids_by_group, gid)) {
    // `value` cannot fail, because the parser enters each id of a group's list into `softs` too.
    for (const uint32_t id : *soft_ids) infos.push_back(GetSoftInfo(id).value());
  }
  return infos;
}

std::optional<SoftItemInfo> ZTrashConfigureManager::GetSoftInfo(uint32_t soft_id) const {
  const ZTrashSoftItem* soft = FindById(database_.softs, soft_id);
  if (soft == nullptr) return std::nullopt;
  return SoftItemInfo{
      .id = soft_id,
      .installed = soft->installed,
      .residue = soft->residue,
      .default_selection = soft->default_selection,
      .name = soft->name,
      .has_os_block = !soft->os_blocks.empty(),
      .autokill = soft->autokill,
  };
}

const wchar_t* ZTrashConfigureManager::GetSoftName(uint32_t soft_id) const {
  const ZTrashSoftItem* soft = FindById(database_.softs, soft_id);
  return soft == nullptr ? nullptr : soft->name.c_str();
}

const wchar_t* ZTrashConfigureManager::GetSubItemName(uint32_t soft_id, uint32_t sub_id) const {
  const auto entries = SubItemsOf(database_, soft_id);
  const auto entry = std::ranges::find(entries, sub_id, &ZTrashSubItemEntry::sub_id);
  // A name from the database goes first; the recycle bin's own name only fills in for a missing
  // sub-item 0.
  if (entry != entries.end()) return entry->name.c_str();
  return soft_id == kRecycleBinItem && sub_id == 0 ? GetSoftName(soft_id) : nullptr;
}

std::optional<uint32_t> ZTrashConfigureManager::GetSubItemCount(uint32_t soft_id) const {
  const size_t count = soft_id == kRecycleBinItem ? 1 : SubItemsOf(database_, soft_id).size();
  // An unknown soft and one without named sub-items give the same answer.
  if (count == 0) return std::nullopt;
  return count;
}

std::optional<SubItemInfo> ZTrashConfigureManager::GetSubItem(uint32_t soft_id,
                                                              uint32_t index) const {
  if (soft_id == kRecycleBinItem && index == 0) {
    // Null when the database does not list the recycle bin.
    const wchar_t* name = GetSoftName(soft_id);
    if (name == nullptr) return std::nullopt;
    return SubItemInfo{0, name};
  }
  const auto entries = SubItemsOf(database_, soft_id);
  if (index >= entries.size()) return std::nullopt;
  return SubItemInfo{entries[index].sub_id, entries[index].name.c_str()};
}

std::set<uint32_t> ZTrashConfigureManager::GetSubIds(uint32_t soft_id) const {
  if (soft_id == kRecycleBinItem) return {0};
  std::set<uint32_t> sub_ids;
  // The set drops repeated ids, which the count and the index keep: entries 1, 1, 2 give {1, 2}
  // here but a count of 3.
  for (const auto& entry : SubItemsOf(database_, soft_id)) sub_ids.insert(entry.sub_id);
  return sub_ids;
}

std::optional<ZTrashSoftScanConfig> ZTrashConfigureManager::BuildSoftScanRules(uint32_t soft_id) {
  ZTrashSoftItem* soft = FindById(database_.softs, soft_id);
  if (soft == nullptr) return std::nullopt;
  ZTrashSoftScanConfig config{
      .soft_id = soft_id,
      .gid = soft->gid,
      .name = soft->name,
      .process_names = soft->process_names,
      .remove_repeat = soft->remove_repeat,
      .autokill = soft->autokill,
  };
  // Spans all blocks, so a rule that two of them yield is kept once, at its first place. It holds
  // pointers into `expanded_rules`, which stay valid because a block's list is not touched again
  // once it is set.
  std::unordered_set<const ZJunkSweepRuleItem*, HashRule, SameRule> taken;
  for (ZTrashOsBlock& block : soft->os_blocks) {
    // Tests whether the list was made, not whether it has rules, so a block that expanded to
    // nothing is not expanded again.
    if (!block.expanded_rules) {
      block.expanded_rules = ExpandRulePaths(block.rules, ResolveMappings(block.mappings));
    }
    for (const ZJunkSweepRuleItem& rule : *block.expanded_rules) {
      if (taken.insert(&rule).second) config.rule_items.push_back(rule);
    }
  }
  return config;
}

}  // namespace zjunksweep

/*
 * Turns the XML of the rule database into groups, softs, sub-items and rules. `Load` passes over
 * the document twice: the group section creates the softs with their names, then the softs section
 * fills in those that exist. The order matters, because an item finds its soft only by an id that
 * a group has listed. Blocks for other systems are dropped on the way, and special operations
 * bypass the database and go straight to `ZDeleteHelper`.
 */
#include "ConfigParser/config_parser.h"

#include <ranges>
#include <utility>

#include "ConfigParser/rule_elements.h"
#include "core/deletion/delete_helper.h"
#include "core/formats/tq_dat_lib.h"
#include "core/formats/xml.h"
#include "core/log/log.h"
#include "core/platform/host_paths.h"
#include "core/platform/os_version.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

bool OpenDatabase(TiXmlDocument& document) {
  const auto content = TqDatLibReadFile(DataFilePath(L"zaccclear.dat"));
  return content && ParseXmlText(content->body, document);
}

std::wstring ReadVersion(const TiXmlElement* root) {
  const auto given = root == nullptr ? std::nullopt : FindAttributeText(*root, "version");
  const std::wstring version = given.value_or(kUnknownVersion);
  ZLOG(kWarning) << L"Junksweep database version: " << version;
  return version;
}

// `known` holds the names in `names`, so that a soft of many items is not searched for each.
void ReadProcessNames(const TiXmlElement& item, std::vector<std::wstring>& names,
                      std::unordered_set<std::wstring>& known) {
  for (const TiXmlElement& process : ChildElements(&item, "process")) {
    auto name = FindAttributeText(process, "name");
    // `insert` copies the name before the vector takes it by move. The comparison is exact, so
    // names that differ only in case are both kept, in the order of the file.
    if (name && known.insert(*name).second) names.push_back(std::move(*name));
  }
}

void ReadSpecialOps(const TiXmlElement& item, uint32_t soft_id) {
  // All `item2` entries are registered before the first `item` entry, whatever their order in the
  // file.
  for (const char* name : {"item2", "item"}) {
    for (const TiXmlElement& entry : ChildElements(item.FirstChildElement("specialop"), name)) {
      const auto file = FindAttributeText(entry, "file");
      // The presence of `op` is tested by itself, since `AttributeInt` yields a number even for an
      // attribute that is missing.
      if (!file || FindAttribute(entry, "op") == nullptr) continue;
      const SpecialOperation operation{
          static_cast<SpecialOperation::Code>(AttributeInt(entry, "op")),
          static_cast<SpecialOperation::Condition>(AttributeInt(entry, "powerful"))};
      ZDeleteHelper::Instance().AddFileEntry(soft_id, *file, operation);
    }
  }
}

}  // namespace

bool ZTrashConfigParser::Load(ZTrashRuleDatabase& database, std::wstring& version) {
  TiXmlDocument document;
  if (!OpenDatabase(document)) return false;
  const TiXmlElement* root = document.RootElement();
  // Taken before the sections are checked, so a well-formed file that lacks one of them still
  // reports its version although the load fails.
  version = ReadVersion(root);
  ZTrashConfigParser parser(database);
  return root != nullptr && parser.ParseGroupDes(*root) && parser.ParseSofts(*root);
}

// Rule files count on version 10.0 being taken for Windows 7.
ZTrashConfigParser::OsCode ZTrashConfigParser::GetRunningOsCode() {
  constexpr DWORD kVistaMajor = 6;
  constexpr DWORD kWindows8Minor = 2;
  const auto version = QueryOsVersion();
  // A version that cannot be queried counts as XP too.
  if (!version || version->dwMajorVersion < kVistaMajor) return OsCode::kXp;
  // From major version 6 on, the minor number alone decides: 6.0, 6.1 and 10.0 give `kWindows7`,
  // 6.2 and 6.3 give `kWindows8`.
  return version->dwMinorVersion < kWindows8Minor ? OsCode::kWindows7 : OsCode::kWindows8;
}

ZTrashConfigParser::OsCode ZTrashConfigParser::ReadOsCode(const TiXmlElement& os) {
  const std::wstring name = AttributeText(os, "name");
  if (EqualsNoCase(name, L"xp")) return OsCode::kXp;
  if (EqualsNoCase(name, L"win7")) return OsCode::kWindows7;
  // Any other name gives `kAny`, and `ReadOsBlocks` then takes the block on every system.
  return EqualsNoCase(name, L"win8") ? OsCode::kWindows8 : OsCode::kAny;
}

bool ZTrashConfigParser::ParseGroupDes(const TiXmlElement& root) {
  const TiXmlElement* groups = root.FirstChildElement("groupdes");
  for (const TiXmlElement& group : ChildElements(groups, "item")) {
    const uint32_t gid = ReadId(group, "gid");
    database_.groups.push_back({gid, AttributeText(group, "description")});
    std::vector<uint32_t> soft_ids;
    for (const TiXmlElement& soft : ChildElements(group.FirstChildElement("softlist"), "soft")) {
      const uint32_t id = soft_ids.emplace_back(ReadId(soft, "id"));
      // The first listing of a soft fixes its name and `autokill`; a later one, in this group or
      // another, changes neither.
      database_.softs.try_emplace(
          id, ZTrashSoftItem{id, AttributeText(soft, "name"), AttributeInt(soft, "autokill") != 0});
    }
    // A later group with the same gid replaces the whole list, while the softs of the replaced
    // list stay in `softs`.
    database_.soft_ids_by_group[gid] = std::move(soft_ids);
  }
  // Only now is it known which list of a repeated gid holds.
  for (const auto& [gid, soft_ids] : database_.soft_ids_by_group | std::views::reverse) {
    // The gids run from high to low, so the lowest is written last and holds: a soft in groups 2
    // and 5 gets 5 first and ends with 2. `at` cannot throw, because each listed id was put into
    // `softs` above.
    for (const uint32_t id : soft_ids) database_.softs.at(id).gid = gid;
  }
  // A section without items passes; only a missing one fails the load.
  return groups != nullptr;
}

bool ZTrashConfigParser::ParseSofts(const TiXmlElement& root) {
  const TiXmlElement* softs = root.FirstChildElement("softs");
  for (const TiXmlElement& item : ChildElements(softs, "item")) {
    const uint32_t id = ReadId(item, "soft");
    // An item whose id reads as 0 is skipped whole, so it adds no sub-items and no special
    // operations either.
    if (id == 0) continue;
    // An item that no group lists still registers its sub-items and special operations.
    ZTrashSoftItem unlisted{.soft_id = id};
    const auto listed = database_.softs.find(id);
    ReadSoft(item, listed == database_.softs.end() ? unlisted : listed->second);
  }
  return softs != nullptr;
}

// Several items may add to one soft.
void ZTrashConfigParser::ReadSoft(const TiXmlElement& item, ZTrashSoftItem& soft) {
  // Both values are overwritten by each item of the soft, so the last one holds, even where it
  // lacks the attributes. Process names and system blocks add up instead.
  soft.default_selection = static_cast<uint32_t>(AttributeInt(item, "defSel", 1));
  soft.remove_repeat = AttributeInt(item, "removerepeat") != 0;
  // Tested first so that `process_names_` gets no empty set for a soft without processes. The set
  // lasts for the whole parse, so a name repeated in a later item of the same soft is not added
  // again.
  if (item.FirstChildElement("process") != nullptr) {
    ReadProcessNames(item, soft.process_names, process_names_[soft.soft_id]);
  }
  ReadMappings(item, soft.detect_info.mappings);
  ReadInstall(item, "install", soft.detect_info.install);
  ReadInstall(item, "install2", soft.detect_info.install2);
  ReadOsBlocks(item, soft);
  ReadSpecialOps(item, soft.soft_id);
}

void ZTrashConfigParser::ReadOsBlocks(const TiXmlElement& item, ZTrashSoftItem& soft) {
  for (const TiXmlElement& os : ChildElements(&item, "os")) {
    const OsCode code = ReadOsCode(os);
    // Windows 8 takes the Windows 7 blocks as well as its own, but Windows 7 takes none that are
    // marked for Windows 8. XP gets only its own and the unmarked ones.
    const bool applies = code == OsCode::kAny || code == os_code_ ||
                         (code == OsCode::kWindows7 && os_code_ == OsCode::kWindows8);
    if (!applies) continue;
    // The reference stays valid while the block is filled, because nothing below adds to
    // `os_blocks` before the next round.
    ZTrashOsBlock& block = soft.os_blocks.emplace_back();
    ReadMappings(os, block.mappings);
    for (const TiXmlElement& execute : ChildElements(&os, "execute")) {
      ReadExecute(execute, soft.soft_id, block);
    }
  }
}

void ZTrashConfigParser::ReadExecute(const TiXmlElement& execute, uint32_t soft_id,
                                     ZTrashOsBlock& block) {
  const uint32_t sub_id = ReadId(execute, "subid");
  const uint32_t level = ReadId(execute, "level");
  const std::wstring name = AttributeText(execute, "name");
  // A nameless `execute` is not listed as a sub-item, but its rules are still added under its sub
  // id.
  if (!name.empty()) database_.sub_items_by_soft[soft_id].push_back({sub_id, name});

  const auto add = [&](ZTrashDirRule rule, bool dir2) {
    rule.sub_id = sub_id;
    rule.level = level;
    rule.dir2 = dir2;
    block.rules.push_back(std::move(rule));
  };
  for (const TiXmlElement& dir : ChildElements(&execute, "dir")) add(ReadDirRule(dir), false);
  for (const TiXmlElement& dir : ChildElements(&execute, "dir2")) add(ReadDirRule(dir), true);
  // Only the first `script` counts, and one that gives no rule is passed over. Its rule comes
  // after those of all folders.
  if (const TiXmlElement* script = execute.FirstChildElement("script")) {
    if (const auto rule = ReadScriptRule(*script)) add(*rule, false);
  }
}

}  // namespace zjunksweep

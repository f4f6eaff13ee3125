// The rule database in memory. A "soft" is an item of the catalogue, and a "group" a category.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ConfigParser/scan_rules.h"

namespace zjunksweep {

// A value in another program's own configuration, which paths use as %name%.
struct ZTrashMappingItem {
  enum class Kind { kIni, kXml, kReg, kDb, kJson };

  Kind kind = Kind::kIni;
  std::wstring name;
  // How many elements are cut from the end of each path that is found.
  int32_t remove_file_spec = 0;
  // The mapping is dropped when a mapping of one of these names has the same value.
  std::vector<std::wstring> dupenv;

  std::wstring file_name;  // all but kReg
  std::wstring app_name;   // kIni: the section, or "*" for each
  std::wstring key_name;   // kIni
  std::wstring structure;  // kXml, kJson: the names that lead to the value, with "\" between them
  bool is_attr = false;    // kXml
  std::wstring attribute_name;  // kXml
  std::wstring key_path;        // kReg
  std::wstring val_name;        // kReg
  std::wstring sql_text;        // kDb
};

// A trace that a program leaves on a machine.
struct ZTrashInstallItem {
  enum class Kind { kNone, kReg, kCache };

  // The entries of one group are alternatives.
  int32_t group = 0;
  Kind kind = Kind::kNone;

  std::wstring key_path;
  std::wstring val_name;

  std::wstring path;
  bool is_file = false;
  // Unless `is_file` is set, something that matches `wildcard` must lie below the path.
  bool detect_file = false;
  std::vector<std::wstring> wildcard;
};

// A rule as the database has it.
struct ZTrashDirRule : ZJunkSweepRuleItem {
  ZTrashDirRule() { recursion = false; }

  // The special folders that a mapping may make the rule's path.
  std::vector<std::wstring> acceptenv;
};

// Rules that apply to the running system, with the only mappings that their paths can use.
struct ZTrashOsBlock {
  std::vector<ZTrashMappingItem> mappings;
  std::vector<ZTrashDirRule> rules;
  // What the rules come to on this machine, once a scan has asked.
  std::optional<std::vector<ZJunkSweepRuleItem>> expanded_rules;
};

struct ZTrashSoftDetectInfo {
  std::vector<ZTrashMappingItem> mappings;
  // The traces of an installed program, and those of one that was removed.
  std::vector<ZTrashInstallItem> install;
  std::vector<ZTrashInstallItem> install2;
};

struct ZTrashSoftItem {
  uint32_t soft_id = 0;
  std::wstring name;
  bool autokill = false;
  uint32_t default_selection = 1;
  bool remove_repeat = false;
  std::vector<std::wstring> process_names;
  ZTrashSoftDetectInfo detect_info;
  std::vector<ZTrashOsBlock> os_blocks;

  // The first, by gid, of the groups that list it.
  uint32_t gid = kNoGroup;
  bool installed = false;
  bool residue = false;
};

struct ZTrashGroupItem {
  uint32_t gid = 0;
  std::wstring description;
};

struct ZTrashSubItemEntry {
  uint32_t sub_id = 0;
  std::wstring name;
};

// The file's ids are signed, which shows in their order alone.
struct IdOrder {
  bool operator()(uint32_t a, uint32_t b) const {
    return static_cast<int32_t>(a) < static_cast<int32_t>(b);
  }
};

inline constexpr wchar_t kUnknownVersion[] = L"Unknow";

struct ZTrashRuleDatabase {
  void Clear() { *this = {}; }

  // In the order of the file, as every list is.
  std::vector<ZTrashGroupItem> groups;
  std::map<uint32_t, std::vector<uint32_t>, IdOrder> soft_ids_by_group;
  std::map<uint32_t, ZTrashSoftItem, IdOrder> softs;
  std::unordered_map<uint32_t, std::vector<ZTrashSubItemEntry>> sub_items_by_soft;
};

}  // namespace zjunksweep

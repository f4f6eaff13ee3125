#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "EnumDisk/file_type_scanner.h"
#include "EnumDisk/rule_file.h"

namespace zjunksweep {

struct NameMatch {
  RuleKey rule;
  int32_t style = 0;
};

// The rules with what they need to judge a file. Until they are loaded, every query finds nothing.
class DiskEnumRuleSet {
 public:
  // Reads the file unless that has succeeded before. When there are rules, it also lists the drives
  // and tries to load the file-type module.
  void LoadAccEnumRules();
  // Gives up the rules and the module; the next load starts afresh.
  void Unload();

  const ZGetFileTypeScanner& type_scanner() const { return type_scanner_; }

  // In ascending order.
  std::vector<uint32_t> GetRuleIds(RuleKind kind) const;
  // Null when there is none; otherwise valid until `Unload`.
  const AccEnumRule* FindRuleByKind(RuleKey key) const;

  // The first rule whose pattern matches. Allocates nothing.
  std::optional<NameMatch> MatchName(std::wstring_view name) const;
  // Whether the rule exists and the file meets its further conditions.
  bool FilterHit(RuleKey key, const std::wstring& path, uint64_t size);

 private:
  void BuildDriveList();

  bool loaded_ = false;
  AccEnumRules rules_;
  // The rules in their order, which a whole disk's names walk much faster than they would the map.
  std::vector<const AccEnumRules::value_type*> match_order_;
  ZGetFileTypeScanner type_scanner_;
  std::vector<std::wstring> fixed_drives_;
};

}  // namespace zjunksweep

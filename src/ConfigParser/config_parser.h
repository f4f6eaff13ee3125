#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "ConfigParser/rule_database.h"

class TiXmlElement;

namespace zjunksweep {

// Reads data\zaccclear.dat. It keeps the rules for the running system alone, and looks at nothing
// else on the machine. The items' special operations go to the deletion helper.
class ZTrashConfigParser {
 public:
  // `database` is empty, and keeps what was read before a failure. `version` changes only when the
  // file is well-formed.
  static bool Load(ZTrashRuleDatabase& database, std::wstring& version);

 private:
  enum class OsCode { kAny, kXp, kWindows7, kWindows8 };

  static OsCode GetRunningOsCode();
  static OsCode ReadOsCode(const TiXmlElement& os);

  explicit ZTrashConfigParser(ZTrashRuleDatabase& database) : database_(database) {}

  bool ParseGroupDes(const TiXmlElement& root);
  bool ParseSofts(const TiXmlElement& root);
  void ReadSoft(const TiXmlElement& item, ZTrashSoftItem& soft);
  void ReadOsBlocks(const TiXmlElement& item, ZTrashSoftItem& soft);
  void ReadExecute(const TiXmlElement& execute, uint32_t soft_id, ZTrashOsBlock& block);

  ZTrashRuleDatabase& database_;
  OsCode os_code_ = GetRunningOsCode();
  // The process names of each soft, as far as they are read.
  std::unordered_map<uint32_t, std::unordered_set<std::wstring>> process_names_;
};

}  // namespace zjunksweep

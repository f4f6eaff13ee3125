#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ConfigParser/rule_database.h"
#include "ConfigParser/scan_rules.h"
#include "ConfigParser/soft_config_info.h"

namespace zjunksweep {

// One item of the catalogue.
struct SoftItemInfo {
  uint32_t id = 0;
  bool installed = false;
  // Not installed, but something was left behind.
  bool residue = false;
  uint32_t default_selection = 1;
  std::wstring name;
  // The host is handed both; the rule database has neither.
  std::wstring first_text;
  std::wstring second_text;
  // Whether it has rules for the running system.
  bool has_os_block = false;
  bool autokill = false;
};

struct SubItemInfo {
  uint32_t sub_id = 0;
  const wchar_t* name = nullptr;
};

// Owns the rule database and answers for the catalogue. For one thread at a time. A query about
// something unknown gives null or nothing, and a text that is handed out by pointer is valid until
// the database is cleared.
class ZTrashConfigureManager final : public ISoftConfigInfoMgr {
 public:
  // Reads data\zaccclear.dat unless it is loaded. After a failure the queries answer from as much
  // as was read, which the next attempt clears.
  bool Load();
  void Clear();
  bool is_loaded() const { return loaded_; }
  // That of the last file that could be parsed.
  const std::wstring& version() const { return version_; }

  // Looks at the machine anew. Until then no item is installed or has residue.
  void RefreshInstallState();

  const std::vector<ZTrashGroupItem>& GetGroups() const { return database_.groups; }
  // The first group, by gid, that lists the item; `kNoGroup` when none does.
  uint32_t GetGroupOfSoft(uint32_t soft_id) const;
  std::vector<SoftItemInfo> GetSoftInfosOfGroup(uint32_t gid) const;
  std::optional<SoftItemInfo> GetSoftInfo(uint32_t soft_id) const;
  const wchar_t* GetSoftName(uint32_t soft_id) const;

  // The recycle bin has the one sub-item 0, named after itself.
  const wchar_t* GetSubItemName(uint32_t soft_id, uint32_t sub_id) const;
  std::optional<uint32_t> GetSubItemCount(uint32_t soft_id) const;
  std::optional<SubItemInfo> GetSubItem(uint32_t soft_id, uint32_t index) const;
  std::set<uint32_t> GetSubIds(uint32_t soft_id) const override;

  // The first call for an item finds its places on this machine; later ones give the same.
  std::optional<ZTrashSoftScanConfig> BuildSoftScanRules(uint32_t soft_id);

 private:
  void DetectInstalledSofts();

  ZTrashRuleDatabase database_;
  bool loaded_ = false;
  std::wstring version_ = kUnknownVersion;
};

}  // namespace zjunksweep

// What the scan of one item is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/clock.h"

namespace zjunksweep {

// The group of an item that no group lists.
inline constexpr uint32_t kNoGroup = static_cast<uint32_t>(-1);

// The one pattern of a wildcard list that accepts every name.
inline constexpr wchar_t kEveryName[] = L"*.*";

// One rule of a scan. The fields whose names end in 2 are for layers mode.
struct ZJunkSweepRuleItem {
  static constexpr int32_t kNotGiven = -1;

  bool is_script() const { return !uuid.empty(); }
  // Paths, name patterns and the entries of lists are compared without regard to case.
  bool IsSame(const ZJunkSweepRuleItem& other) const;
  // Equal for rules that are the same.
  size_t Hash() const;

  uint32_t sub_id = 0;
  uint32_t level = 0;

  // Absolute once the rule is expanded, or empty when the rule names no place on this machine.
  std::wstring path;
  // The user's programs had a say in `path`, so it holds only what that user could remove.
  bool is_users_place = false;
  bool recursion = true;
  bool del_folder = false;
  int32_t depth = 0;
  std::vector<std::wstring> wildcard;
  // Names to leave out.
  std::vector<std::wstring> filtration;
  std::wstring name_regular;
  AgeLimits file_time_limit;
  int32_t visit_time_limit = kNotGiven;  // minutes

  // The rule runs in layers mode only.
  bool dir2 = false;
  int32_t depth2 = kNotGiven;
  std::optional<std::vector<std::wstring>> wildcard2;
  std::optional<std::vector<std::wstring>> filtration2;
  std::optional<AgeLimits> file_time_limit2;

  // `path` is the folder of an app package, and junk when it is older than `current_ver`.
  bool del_old_ver = false;
  std::wstring current_ver;

  // A task of the system fixer, which takes the place of a walk.
  std::wstring uuid;
  int32_t script_file_time_limit = kNotGiven;  // minutes
};

struct ZTrashSoftScanConfig {
  uint32_t soft_id = 0;
  uint32_t gid = kNoGroup;
  std::wstring name;
  std::vector<std::wstring> process_names;
  // No two are the same.
  std::vector<ZJunkSweepRuleItem> rule_items;
  // The result refuses a second entry with the same path.
  bool remove_repeat = false;
  // A clean closes the item's programs whatever the host's policy.
  bool autokill = false;
};

}  // namespace zjunksweep

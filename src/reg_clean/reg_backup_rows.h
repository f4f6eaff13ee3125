// The registry's side of a backup: reading an item as rows, and writing rows back.
#pragma once

#include "core/platform/win32.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/registry/reg_key.h"
#include "reg_clean/reg_clean_record.h"

namespace zjunksweep {

// One value, or one key that holds nothing. Any other key comes back with what it holds.
//
// HKEY_CLASSES_ROOT is the user's classes laid over the machine's. In a row it stands for the
// machine's alone; the user's get rows under HKEY_CURRENT_USER, so each goes back where it was.
struct RegBackupRow {
  bool operator==(const RegBackupRow&) const = default;

  HKEY root = nullptr;
  std::wstring key_path;
  RegView view = RegView::kDefault;
  std::wstring value_name;
  std::optional<RegValue> value;
  // Where the row's key really lay (`GetRealKeyName`). A row that has one is written back only
  // there. Empty in a row of an earlier version.
  std::wstring real_name;
};

using RegBackupRows = std::vector<RegBackupRow>;

// The access list that a key had, as `ReadKeyAccessList` gives it. Its place is the one that the
// key really has: HKEY_CLASSES_ROOT is never its root.
struct RegKeyAccessRow {
  bool operator==(const RegKeyAccessRow&) const = default;

  HKEY root = nullptr;
  std::wstring key_path;
  RegView view = RegView::kDefault;
  std::string descriptor;
  // As in a `RegBackupRow`.
  std::wstring real_name;
};

using RegKeyAccessRows = std::vector<RegKeyAccessRow>;

// Keeps a key's access list before a take-over replaces it. False leaves the key as it is.
using KeepKeyAccessRow = std::function<bool(const RegKeyAccessRow& row)>;

// Each reads the item from its key as `OpenItemKey` gave it, and gives no rows for an item that is
// missing, and nothing at all for one that could not be brought back exactly: some of it cannot be
// read, a name does not survive UTF-8, a key is a link, or the tree is too deep.
std::optional<RegBackupRows> ReadValueRows(const RegScanLocation& location, const RegKey& key);
// Subkeys come before their parent's values. Each key's access list goes to `access_rows` when it
// is given. A tree that denies reading is taken over first, outside the users' hives, and the list
// that each key had is then handed to `keep` before it is replaced.
std::optional<RegBackupRows> ReadKeyTreeRows(const RegScanLocation& location, const RegKey& key,
                                             RegKeyAccessRows* access_rows = nullptr,
                                             const KeepKeyAccessRow& keep = {});

// Creates the row's key when it is missing, and leaves all else in it alone. A row with a real name
// goes only to a key of that name, and in a user's hive only where that user could write it.
bool WriteRowBack(const RegBackupRow& row);
// Gives the key the access list, also when it exists already, as `WriteRowBack` would write.
bool WriteAccessRowBack(const RegKeyAccessRow& row);

}  // namespace zjunksweep

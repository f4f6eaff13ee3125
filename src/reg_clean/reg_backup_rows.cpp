#include "reg_clean/reg_backup_rows.h"

#include <algorithm>
#include <utility>

#include "core/files/path_text.h"
#include "core/registry/key_access.h"
#include "core/registry/real_key_name.h"
#include "core/registry/root_names.h"
#include "core/registry/user_key_rights.h"
#include "core/text/encoding.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// A row's key is created with one call, and Windows takes no more levels in one.
constexpr int kMaxPathLevels = 30;

struct KeyPlace {
  HKEY root;
  std::wstring path;
};

std::wstring ClassesPath(std::wstring_view path) { return Concat(L"Software\\Classes\\", path); }

KeyPlace GetRealPlace(const RegBackupRow& row) {
  if (row.root == HKEY_CLASSES_ROOT) return {HKEY_LOCAL_MACHINE, ClassesPath(row.key_path)};
  return {row.root, row.key_path};
}

bool IsStorableName(std::wstring_view name) {
  return !HasEmbeddedZero(name) && Utf8ToWide(WideToUtf8String(name)) == name;
}

bool IsStorablePlace(const KeyPlace& place) {
  return !RegRootNameTable::FindName(place.root).empty() && IsStorableName(place.path) &&
         std::ranges::count(TrimRight(place.path, L"\\"), L'\\') < kMaxPathLevels;
}

// Removing a link empties its target, whose contents would then come back as a copy.
bool IsLink(const RegKey& key) {
  const auto target = key.Read(L"SymbolicLinkValue");
  return target && target->type == REG_LINK;
}

std::wstring RealNameOf(HKEY key) { return GetRealKeyName(key).value_or(L""); }

// The real name of a key below one whose real name is known, when no link lies between them.
std::wstring RealNameBelow(std::wstring_view real_name, std::wstring_view path) {
  return real_name.empty() ? std::wstring() : Concat(real_name, L"\\", path);
}

// Where an item's rows lie: the user's half of HKEY_CLASSES_ROOT below HKEY_CURRENT_USER.
RegBackupRow GetRowItem(const RegScanLocation& location) {
  if (location.root == HKEY_CLASSES_ROOT && location.classes_half == ClassesHalf::kUser) {
    return {HKEY_CURRENT_USER, ClassesPath(location.key_path), location.view, location.value_name};
  }
  return {location.root, location.key_path, location.view, location.value_name};
}

// Each of these adds to `rows` what it finds of `item` in its key, a row without a value.

LSTATUS AddValue(const RegKey& held, RegBackupRow item, RegBackupRows& rows) {
  if (!IsStorablePlace(GetRealPlace(item)) || !IsStorableName(item.value_name))
    return ERROR_INVALID_NAME;
  if (!held) return held.error();
  const RegKey key = ReopenKey(held.get(), KEY_QUERY_VALUE);
  if (!key) return key.error();
  item.value = key.Read(item.value_name);
  if (!item.value) return GetLastError();
  item.real_name = RealNameOf(held.get());
  rows.push_back(std::move(item));
  return ERROR_SUCCESS;
}

// `key` is opened as itself, with KEY_READ, and has `real_name`.
LSTATUS AddKeyTree(const RegKey& key, const std::wstring& real_name, RegBackupRow item,
                   RegBackupRows& rows, RegKeyAccessRows* access_rows) {
  const KeyPlace place = GetRealPlace(item);
  if (!IsStorablePlace(place)) return ERROR_INVALID_NAME;
  if (IsLink(key)) return ERROR_NOT_SUPPORTED;
  item.real_name = real_name;
  if (access_rows != nullptr) {
    auto descriptor = ReadKeyAccessList(key.get());
    if (!descriptor) return ERROR_CANTREAD;
    access_rows->push_back({place.root, std::wstring(TrimRight(place.path, L"\\")), item.view,
                            std::move(*descriptor), real_name});
  }

  const size_t first_row = rows.size();
  LSTATUS status = ERROR_SUCCESS;
  const auto add_subkey = [&](const std::wstring& name) {
    const RegKey subkey = RegKey::Open(key.get(), name, KEY_READ, item.view, REG_OPTION_OPEN_LINK);
    status = subkey ? AddKeyTree(subkey, RealNameBelow(real_name, name),
                                 {item.root, AppendPathName(item.key_path, name), item.view}, rows,
                                 access_rows)
                    : subkey.error();
    return status == ERROR_SUCCESS;
  };
  const auto add_value = [&](const std::wstring& name, const RegValue& value) {
    if (!IsStorableName(name)) status = ERROR_INVALID_NAME;
    rows.push_back({item.root, item.key_path, item.view, name, value, real_name});
    return status == ERROR_SUCCESS;
  };
  // A subkey that is listed but not found must not pass for a missing item.
  if (!key.EnumSubKeys(add_subkey) || status == ERROR_FILE_NOT_FOUND || !key.EnumValues(add_value))
    return ERROR_CANTREAD;
  if (rows.size() == first_row) rows.push_back(item);
  return status;
}

LSTATUS AddHeldKeyTree(const RegKey& held, const RegBackupRow& item, RegBackupRows& rows,
                       RegKeyAccessRows* access_rows) {
  const RegKey key = held ? ReopenKey(held.get(), KEY_READ) : RegKey::Refused(held.error());
  return key ? AddKeyTree(key, RealNameOf(held.get()), item, rows, access_rows) : key.error();
}

// A taken-over tree tells nothing of the access lists that it had; those go to `keep` before each
// is replaced.
LSTATUS AddKeyTreeWithTakeOver(const RegKey& held, const RegBackupRow& item, RegBackupRows& rows,
                               RegKeyAccessRows* access_rows, const KeepKeyAccessRow& keep) {
  const size_t first_row = rows.size();
  const size_t first_access_row = access_rows != nullptr ? access_rows->size() : 0;
  const LSTATUS status = AddHeldKeyTree(held, item, rows, access_rows);
  if (status != ERROR_ACCESS_DENIED || !held) return status;
  rows.resize(first_row);
  if (access_rows != nullptr) access_rows->resize(first_access_row);
  const KeyPlace place = GetRealPlace(item);
  const std::wstring top(TrimRight(place.path, L"\\"));
  const std::wstring real_name = RealNameOf(held.get());
  const auto keep_row = [&](const std::wstring& path, const std::string& descriptor) {
    const std::wstring_view below = std::wstring_view(path).substr(top.size());
    const std::wstring key_name = real_name.empty() ? L"" : Concat(real_name, below);
    return !keep || keep({place.root, path, item.view, descriptor, key_name});
  };
  const KeyTreeTakeOver take_over(held, top, item.view, TakeOver::kOutsideUsersHives, keep_row);
  return AddHeldKeyTree(held, item, rows, nullptr);
}

std::optional<RegBackupRows> ReadRows(const RegScanLocation& location, auto add) {
  RegBackupRows rows;
  const LSTATUS status = add(GetRowItem(location), rows);
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return std::nullopt;
  return rows;
}

bool IsInPlace(const RegBackupRow& row, const KeyPlace& place) {
  const RegKey key = RegKey::Open(place.root, place.path, KEY_QUERY_VALUE, row.view);
  return key && (!row.value || key.Read(row.value_name) == row.value);
}

bool MayUserMakeBelow(HKEY parent) { return MayUserDo(parent, KEY_CREATE_SUB_KEY); }

// Where the row's key really lay, and in a user's hive only what the user could write.
bool WriteRowAtRealName(const RegBackupRow& row) {
  const RegKey there = OpenKeyByRealName(row.real_name, KEY_QUERY_VALUE);
  if (there && (!row.value || there.Read(row.value_name) == row.value)) return true;
  const RegKey key = CreateKeyByRealName(
      row.real_name, KEY_QUERY_VALUE | KEY_SET_VALUE | READ_CONTROL, MayUserMakeBelow);
  return key && (!row.value || (MayUserDo(key.get(), KEY_SET_VALUE) &&
                                key.Write(row.value_name, *row.value) == ERROR_SUCCESS));
}

}  // namespace

std::optional<RegBackupRows> ReadValueRows(const RegScanLocation& location, const RegKey& key) {
  return ReadRows(location, [&](const RegBackupRow& item, RegBackupRows& rows) {
    return AddValue(key, item, rows);
  });
}

std::optional<RegBackupRows> ReadKeyTreeRows(const RegScanLocation& location, const RegKey& key,
                                             RegKeyAccessRows* access_rows,
                                             const KeepKeyAccessRow& keep) {
  if (Trim(location.key_path, L"\\").empty()) return std::nullopt;
  RegScanLocation whole = location;
  whole.value_name.clear();
  return ReadRows(whole, [&](const RegBackupRow& item, RegBackupRows& rows) {
    return AddKeyTreeWithTakeOver(key, item, rows, access_rows, keep);
  });
}

bool WriteRowBack(const RegBackupRow& row) {
  const KeyPlace place = GetRealPlace(row);
  if (HasEmbeddedZero(place.path) || HasEmbeddedZero(row.value_name)) return false;
  if (!row.real_name.empty()) return WriteRowAtRealName(row);
  // What a clean left behind, such as the machine's half of a class, may be in a key that only the
  // system can write.
  if (IsInPlace(row, place)) return true;
  const RegKey key = CreateKeyToChange(place.root, place.path, KEY_WRITE, row.view);
  return key && (!row.value || key.Write(row.value_name, *row.value) == ERROR_SUCCESS);
}

bool WriteAccessRowBack(const RegKeyAccessRow& row) {
  if (HasEmbeddedZero(row.key_path)) return false;
  if (!row.real_name.empty()) {
    const RegKey key = OpenKeyByRealName(row.real_name, WRITE_DAC | READ_CONTROL);
    return key && MayUserDo(key.get(), WRITE_DAC) && WriteKeyAccessList(key.get(), row.descriptor);
  }
  const RegKey key =
      OpenKeyToChange(row.root, row.key_path, WRITE_DAC, row.view, REG_OPTION_OPEN_LINK);
  return key && WriteKeyAccessList(key.get(), row.descriptor);
}

}  // namespace zjunksweep

#include "reg_clean/reg_backup_rows.h"

#include <algorithm>
#include <utility>

#include "core/files/path_text.h"
#include "core/registry/key_access.h"
#include "core/registry/real_key_name.h"
#include "core/registry/root_names.h"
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

// Each of these adds to `rows` what it finds at the place of `item`, a row without a value.

LSTATUS AddValue(RegBackupRow item, RegBackupRows& rows) {
  const KeyPlace place = GetRealPlace(item);
  if (!IsStorablePlace(place) || !IsStorableName(item.value_name)) return ERROR_INVALID_NAME;
  item.value =
      RegKey::Open(place.root, place.path, KEY_QUERY_VALUE, item.view).Read(item.value_name);
  if (!item.value) return GetLastError();
  rows.push_back(std::move(item));
  return ERROR_SUCCESS;
}

LSTATUS AddKeyTree(const RegBackupRow& item, RegBackupRows& rows, RegKeyAccessRows* access_rows) {
  const KeyPlace place = GetRealPlace(item);
  if (!IsStorablePlace(place)) return ERROR_INVALID_NAME;
  const std::wstring path(TrimRight(place.path, L"\\"));
  const RegKey key = RegKey::Open(place.root, path, KEY_READ, item.view, REG_OPTION_OPEN_LINK);
  if (!key) return key.error();
  if (IsLink(key)) return ERROR_NOT_SUPPORTED;
  if (access_rows != nullptr) {
    auto descriptor = ReadKeyAccessList(key.get());
    if (!descriptor) return ERROR_CANTREAD;
    access_rows->push_back({place.root, path, item.view, std::move(*descriptor)});
  }

  const size_t first_row = rows.size();
  LSTATUS status = ERROR_SUCCESS;
  const auto add_subkey = [&](const std::wstring& name) {
    status =
        AddKeyTree({item.root, AppendPathName(item.key_path, name), item.view}, rows, access_rows);
    return status == ERROR_SUCCESS;
  };
  const auto add_value = [&](const std::wstring& name, const RegValue& value) {
    if (!IsStorableName(name)) status = ERROR_INVALID_NAME;
    rows.push_back({item.root, item.key_path, item.view, name, value});
    return status == ERROR_SUCCESS;
  };
  // A subkey that is listed but not found must not pass for a missing item.
  if (!key.EnumSubKeys(add_subkey) || status == ERROR_FILE_NOT_FOUND || !key.EnumValues(add_value))
    return ERROR_CANTREAD;
  if (rows.size() == first_row) rows.push_back(item);
  return status;
}

// A taken-over tree tells nothing of the access lists that it had; those go to `keep` before each
// is replaced.
LSTATUS AddKeyTreeWithTakeOver(const RegBackupRow& item, RegBackupRows& rows,
                               RegKeyAccessRows* access_rows, const KeepKeyAccessRow& keep) {
  const size_t first_row = rows.size();
  const size_t first_access_row = access_rows != nullptr ? access_rows->size() : 0;
  const LSTATUS status = AddKeyTree(item, rows, access_rows);
  if (status != ERROR_ACCESS_DENIED) return status;
  rows.resize(first_row);
  if (access_rows != nullptr) access_rows->resize(first_access_row);
  const KeyPlace place = GetRealPlace(item);
  const auto keep_row = [&](const std::wstring& path, const std::string& descriptor) {
    return !keep || keep({place.root, path, item.view, descriptor});
  };
  const KeyTreeTakeOver take_over(place.root, place.path, item.view, TakeOver::kOutsideUsersHives,
                                  keep_row);
  return AddKeyTree(item, rows, nullptr);
}

// HKEY_CLASSES_ROOT's halves are read apart, each where the item may be.
std::optional<RegBackupRows> ReadRows(const RegScanLocation& location, auto add) {
  const RegBackupRow item{location.root, location.key_path, location.view, location.value_name};
  RegBackupRows rows;
  const auto read = [&](const RegBackupRow& part) {
    const LSTATUS status = add(part, rows);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
  };
  const bool is_classes = item.root == HKEY_CLASSES_ROOT;
  if ((!is_classes || location.classes_half != ClassesHalf::kUser) && !read(item))
    return std::nullopt;
  if (is_classes && location.classes_half != ClassesHalf::kMachine &&
      !read({HKEY_CURRENT_USER, ClassesPath(item.key_path), item.view, item.value_name})) {
    return std::nullopt;
  }
  return rows;
}

bool IsInPlace(const RegBackupRow& row, const KeyPlace& place) {
  const RegKey key = RegKey::Open(place.root, place.path, KEY_QUERY_VALUE, row.view);
  return key && (!row.value || key.Read(row.value_name) == row.value);
}

}  // namespace

std::optional<RegBackupRows> ReadValueRows(const RegScanLocation& location) {
  return ReadRows(location, AddValue);
}

std::optional<RegBackupRows> ReadKeyTreeRows(const RegScanLocation& location,
                                             RegKeyAccessRows* access_rows,
                                             const KeepKeyAccessRow& keep) {
  if (Trim(location.key_path, L"\\").empty()) return std::nullopt;
  const auto add = [&](const RegBackupRow& item, RegBackupRows& rows) {
    return AddKeyTreeWithTakeOver(item, rows, access_rows, keep);
  };
  RegScanLocation key = location;
  key.value_name.clear();
  auto rows = ReadRows(key, add);
  // Under another user's token the classes' two halves may not be those that the root shows.
  const RegScanLocation place = location.InItsHalf();
  const bool is_unaccounted_for =
      rows && rows->empty() &&
      RegKey::Open(place.root, place.key_path, KEY_READ, place.view).error() !=
          ERROR_FILE_NOT_FOUND;
  return is_unaccounted_for ? std::nullopt : std::move(rows);
}

bool WriteRowBack(const RegBackupRow& row) {
  const KeyPlace place = GetRealPlace(row);
  if (HasEmbeddedZero(place.path) || HasEmbeddedZero(row.value_name)) return false;
  // What a clean left behind, such as the machine's half of a class, may be in a key that only the
  // system can write.
  if (IsInPlace(row, place)) return true;
  const RegKey key = CreateKeyToChange(place.root, place.path, KEY_WRITE, row.view);
  return key && (!row.value || key.Write(row.value_name, *row.value) == ERROR_SUCCESS);
}

bool WriteAccessRowBack(const RegKeyAccessRow& row) {
  if (HasEmbeddedZero(row.key_path)) return false;
  const RegKey key =
      OpenKeyToChange(row.root, row.key_path, WRITE_DAC, row.view, REG_OPTION_OPEN_LINK);
  return key && WriteKeyAccessList(key.get(), row.descriptor);
}

}  // namespace zjunksweep

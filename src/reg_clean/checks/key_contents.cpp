#include "reg_clean/checks/key_contents.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

// A number counts as its decimal text.
std::optional<std::wstring> GetValueText(const RegValue& value) {
  if (value.IsText()) return value.Text();
  if (value.type != REG_DWORD) return std::nullopt;
  return std::to_wstring(static_cast<int32_t>(value.Number().value_or(0)));
}

std::optional<std::wstring> ReadValueText(const RegKey& key, const wchar_t* name) {
  const auto value = key.Read(name);
  return value ? GetValueText(*value) : std::nullopt;
}

// True also when the values cannot be listed.
bool HasNonEmptyValue(const RegKey& key) {
  bool found = false;
  const bool listed = key.EnumValues([&](const std::wstring&, const RegValue& value) {
    found = !GetValueText(value).value_or(L"").empty();
    return !found;
  });
  return found || !listed;
}

}  // namespace

JudgedKeys::JudgedKeys(const RegScanLocation& entry, const RegKey* walked)
    : outer_(entry.judged), walked_place_(PlaceOf(entry)), walked_(walked) {}

JudgedKeys::Place JudgedKeys::PlaceOf(const RegScanLocation& location) {
  return {reinterpret_cast<uintptr_t>(location.root), location.key_path, location.view};
}

const RegKey* JudgedKeys::Find(const RegScanLocation& location) {
  const Place place = PlaceOf(location);
  for (const JudgedKeys* check = location.judged; check != nullptr; check = check->outer_) {
    if (check->walked_ != nullptr && check->walked_place_ == place) return check->walked_;
    const auto opened = check->opened_.find(place);
    if (opened != check->opened_.end()) return &opened->second;
  }
  return nullptr;
}

const RegKey& OpenKeyForReading(const RegScanLocation& key, RegKey& unjudged) {
  if (const RegKey* judged = JudgedKeys::Find(key)) return *judged;
  RegKey opened = RegKey::Open(key.root, key.key_path, KEY_READ, key.view);
  if (key.judged == nullptr) return unjudged = std::move(opened);
  return key.judged->opened_.insert_or_assign(JudgedKeys::PlaceOf(key), std::move(opened))
      .first->second;
}

bool KeyExists(HKEY root, const std::wstring& path, RegView view) {
  const LSTATUS error = RegKey::Open(root, path, KEY_READ, view).error();
  return error == ERROR_SUCCESS || error == ERROR_ACCESS_DENIED;
}

bool KeyHasSubkeys(const RegScanLocation& key) {
  RegKey unjudged;
  const RegKey& opened = OpenKeyForReading(key, unjudged);
  if (opened.error() == ERROR_FILE_NOT_FOUND) return false;
  const auto counts = opened.Counts();
  return !counts || counts->subkeys > 0;
}

bool IsKeyEmpty(const RegScanLocation& key) {
  RegKey unjudged;
  const RegKey& opened = OpenKeyForReading(key, unjudged);
  const auto counts = opened.Counts();
  if (!counts || counts->subkeys > 0) return false;
  return counts->values == 0 || (counts->values == 1 && opened.Read(L""));
}

bool IsUninstallEntryKept(const RegKey& key) {
  if (!HasNonEmptyValue(key)) return false;
  if (!ReadValueText(key, L"UninstallString")) return true;
  if (EqualsNoCase(ReadValueText(key, L"ReleaseType").value_or(L""), L"Hotfix")) return true;
  for (const wchar_t* name : {L"ParentKeyName", L"SystemComponent", L"ParentDisplayName"}) {
    if (!ReadValueText(key, name).value_or(L"").empty()) return true;
  }
  return false;
}

bool IsEmptyRegKey(const RegScanLocation& key) {
  RegKey unjudged;
  const RegKey& opened = OpenKeyForReading(key, unjudged);
  const auto counts = opened.Counts();
  return counts && counts->subkeys == 0 && !IsUninstallEntryKept(opened);
}

bool IsAdvertisedCommand(const RegScanLocation& key) {
  RegKey unjudged;
  const RegKey& opened = OpenKeyForReading(key, unjudged);
  return opened.Read(L"command") || opened.Read(L"DelegateExecute");
}

bool IsRegisteredClass(const std::wstring& class_id) {
  const std::wstring path = L"CLSID\\" + class_id;
  return KeyExists(HKEY_CLASSES_ROOT, path, RegView::k32Bit) ||
         KeyExists(HKEY_CLASSES_ROOT, path, RegView::k64Bit);
}

}  // namespace zjunksweep

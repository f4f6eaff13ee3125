/*
 * Plants registry entries among the system's own and notes what must be undone. `Locate` turns a
 * path into one entry for each view, `CreateKey` notes the topmost key that was missing, and `Set`
 * also notes its value. The destructor replays these notes.
 */
#include "support/planted_entries.h"

#include "core/registry/key_removal.h"
#include "core/text/strings.h"
#include "support/fixture.h"

namespace zjunksweep {

PlantedEntries::~PlantedEntries() {
  for (const auto& [root, path, view, value_name] : planted_) {
    // An entry with a value's name removes just that value, and one without removes a whole key
    // tree.
    value_name ? DeleteRegValue(root, path, *value_name, view) : DeleteRegKeyTree(root, path, view);
  }
}

void PlantedEntries::Create(std::wstring_view path, std::optional<RegView> view) {
  for (const Entry& key : Locate(path, view)) CreateKey(key);
}

void PlantedEntries::Set(std::wstring_view path, const std::wstring& name, const RegValue& value,
                         std::optional<RegView> view) {
  for (const Entry& key : Locate(path, view)) {
    Require(CreateKey(key).Write(name, value) == ERROR_SUCCESS, path);
    planted_.push_back({key.root, key.path, key.view, name});
  }
}

std::vector<PlantedEntries::Entry> PlantedEntries::Locate(std::wstring_view path,
                                                          std::optional<RegView> view) {
  // A path without a backslash throws here.
  const auto [root_name, below] = SplitAtFirst(path, L'\\').value();
  // Any root other than the first two is taken for HKLM.
  const HKEY root = root_name == L"HKCR"   ? HKEY_CLASSES_ROOT
                    : root_name == L"HKCU" ? HKEY_CURRENT_USER
                                           : HKEY_LOCAL_MACHINE;
  const std::wstring key(TrimRight(below, L"\\"));
  if (view) return {{root, key, *view}};
  return {{root, key, RegView::k64Bit}, {root, key, RegView::k32Bit}};
}

RegKey PlantedEntries::CreateKey(const Entry& key) {
  // For "A\B\C" this tries "A", "A\B" and "A\B\C". If "A\B" is the first one missing, it alone is
  // noted, as removing it takes "C" along. Keys that existed before are never noted.
  for (size_t end = 0; end != std::wstring::npos;) {
    end = key.path.find(L'\\', end + 1);
    const std::wstring ancestor = key.path.substr(0, end);
    if (RegKey::Open(key.root, ancestor, KEY_READ, key.view).error() == ERROR_FILE_NOT_FOUND) {
      planted_.push_back({key.root, ancestor, key.view});
      break;
    }
  }
  RegKey created = RegKey::Create(key.root, key.path, KEY_ALL_ACCESS, key.view);
  Require(static_cast<bool>(created), key.path);
  return created;
}

}  // namespace zjunksweep

#include "core/registry/key_removal.h"

#include <vector>

#include "core/registry/key_access.h"
#include "core/registry/real_key_name.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

LSTATUS DoneWhenMissing(LSTATUS status) {
  return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

// Removes the open key after all below it. Every key is opened as itself, so a link goes as a key
// of its own and what it leads to stays whole.
LSTATUS DeleteOpenKeyTree(const RegKey& key, RegView view, int levels) {
  std::vector<std::wstring> names;
  if (levels > 0 && !key.EnumSubKeys([&](const std::wstring& name) {
        names.push_back(name);
        return true;
      })) {
    return ERROR_CANTREAD;
  }
  for (const std::wstring& name : names) {
    const RegKey subkey = RegKey::Open(key.get(), name, KEY_ALL_ACCESS, view, REG_OPTION_OPEN_LINK);
    const LSTATUS status = subkey ? DeleteOpenKeyTree(subkey, view, levels - 1) : subkey.error();
    if (DoneWhenMissing(status) != ERROR_SUCCESS) return status;
  }
  const LSTATUS status = RegDeleteKeyW(key.get(), L"");
  return status == ERROR_KEY_DELETED ? ERROR_SUCCESS : status;
}

}  // namespace

LSTATUS DeleteRegKeyTree(HKEY root, const std::wstring& path, RegView view, TakeOver where) {
  if (Trim(path, L"\\").empty() || HasEmbeddedZero(path)) return ERROR_INVALID_PARAMETER;
  const KeyTreeTakeOver take_over(root, path, view, where);
  const RegKey key = OpenKeyToChange(root, path, KEY_ALL_ACCESS, view, REG_OPTION_OPEN_LINK);
  return key ? DoneWhenMissing(DeleteOpenKeyTree(key, view, kMaxKeyDepth))
             : DoneWhenMissing(key.error());
}

LSTATUS DeleteHeldKeyTree(const RegKey& key, RegView view, TakeOver where) {
  if (!key) return DoneWhenMissing(key.error());
  const KeyTreeTakeOver take_over(key, {}, view, where);
  const RegKey whole = ReopenKey(key.get(), KEY_ALL_ACCESS);
  return whole ? DoneWhenMissing(DeleteOpenKeyTree(whole, view, kMaxKeyDepth)) : whole.error();
}

LSTATUS DeleteRegValue(HKEY root, const std::wstring& path, const std::wstring& name,
                       RegView view) {
  if (HasEmbeddedZero(path) || HasEmbeddedZero(name)) return ERROR_INVALID_PARAMETER;
  const RegKey key = OpenKeyToChange(root, path, KEY_SET_VALUE, view);
  return key ? RegDeleteValueW(key.get(), name.c_str()) : DoneWhenMissing(key.error());
}

LSTATUS DeleteHeldValue(const RegKey& key, const std::wstring& name) {
  if (HasEmbeddedZero(name)) return ERROR_INVALID_PARAMETER;
  if (!key) return DoneWhenMissing(key.error());
  const RegKey writable = ReopenKey(key.get(), KEY_SET_VALUE);
  return writable ? RegDeleteValueW(writable.get(), name.c_str()) : writable.error();
}

}  // namespace zjunksweep

#include "core/registry/key_removal.h"

#include <shlwapi.h>

#include "core/registry/key_access.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

LSTATUS DoneWhenMissing(LSTATUS status) {
  return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

}  // namespace

LSTATUS DeleteRegKeyTree(HKEY root, const std::wstring& path, RegView view) {
  if (Trim(path, L"\\").empty() || HasEmbeddedZero(path)) return ERROR_INVALID_PARAMETER;
  TakeOverKeyTree(root, path, view);
  const RegKey key = RegKey::Open(root, path, KEY_ALL_ACCESS, view);
  if (!key) return DoneWhenMissing(key.error());
  const LSTATUS status = SHDeleteKeyW(key.get(), L"");
  if (status != ERROR_SUCCESS) return status;
  // Some shells only empty a key that is named this way.
  const LSTATUS own_status = RegDeleteKeyW(key.get(), L"");
  return own_status == ERROR_KEY_DELETED ? ERROR_SUCCESS : DoneWhenMissing(own_status);
}

LSTATUS DeleteRegValue(HKEY root, const std::wstring& path, const std::wstring& name,
                       RegView view) {
  if (HasEmbeddedZero(path) || HasEmbeddedZero(name)) return ERROR_INVALID_PARAMETER;
  const RegKey key = RegKey::Open(root, path, KEY_SET_VALUE, view);
  return key ? RegDeleteValueW(key.get(), name.c_str()) : DoneWhenMissing(key.error());
}

}  // namespace zjunksweep

/*
 * Removes one registry value or one key tree through a handle that is opened beforehand.
 * `OpenItemKey` gives that handle, or a refused one that carries an error, which `CleanValue` and
 * `CleanKey` take over as their status. Otherwise they ask whether the user may make the change
 * and then delete. Both turn a missing item into success and pass any other failure to
 * `NoteFailure`, which logs it and adds it to the shared failure list.
 */
#include "reg_clean/clean_routines.h"

#include "core/log/log.h"
#include "core/registry/key_removal.h"
#include "core/registry/real_key_name.h"
#include "core/registry/user_key_rights.h"
#include "core/text/strings.h"
#include "reg_clean/clean_failures.h"

namespace zjunksweep {
namespace {

void NoteFailure(std::wstring_view routine, std::wstring_view call, LSTATUS status,
                 const RegScanLocation& location, ValueName value_name) {
  const std::wstring error_text = Concat(call, L"->", FormatRegCleanError(status));
  ZLOG(kWarning) << L"CRegistryData::" << routine << L"->Clean fail, ScannerName: "
                 << location.scanner_name << L", regkey: "
                 << BuildRegistryPathText(location, value_name) << L", apierror: " << error_text;
  GetRegCleanFailureList().AddRegCleanFailure(location, error_text, value_name);
}

}  // namespace

RegKey OpenItemKey(const RegScanLocation& location, RegCleanRoutine routine) {
  const RegScanLocation place = location.real_name.empty() ? location.InItsHalf() : location;
  // A value is removed from the key that a link leads to. For a whole key the link itself must be
  // opened, or the tree of its target would be removed instead.
  const DWORD options = routine == CleanValue ? 0 : REG_OPTION_OPEN_LINK;
  RegKey key = OpenKeyToChange(place.root, place.key_path, READ_CONTROL, place.view, options);
  if (!key || place.real_name.empty() || HasRealName(key.get(), place.real_name)) return key;
  // The path leads elsewhere now; what was judged may be gone, which is as good as removed.
  const bool is_gone =
      OpenKeyByRealName(place.real_name, READ_CONTROL).error() == ERROR_FILE_NOT_FOUND;
  // This code decides the outcome: the clean routines turn ERROR_FILE_NOT_FOUND into success but
  // note ERROR_ACCESS_DENIED as a failure. A lookup that fails for some other reason therefore
  // does not pass for a removed key.
  return RegKey::Refused(is_gone ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
}

LSTATUS CleanValue(const RegScanLocation& location, const RegKey& key) {
  LSTATUS status = !key ? key.error()
                   : MayUserChangeHeldKey(key, location.view, UserKeyChange::kRemoveValues)
                       ? DeleteHeldValue(key, location.value_name)
                       : ERROR_ACCESS_DENIED;
  if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
  if (status != ERROR_SUCCESS)
    NoteFailure(L"CleanValue", L"RegDeleteValueW", status, location, ValueName::kAppended);
  return status;
}

LSTATUS CleanKey(const RegScanLocation& location, const RegKey& key) {
  LSTATUS status = !key ? key.error()
                   : MayUserChangeHeldKey(key, location.view, UserKeyChange::kRemoveTree)
                       ? DeleteHeldKeyTree(key, location.view, TakeOver::kOutsideUsersHives)
                       : ERROR_ACCESS_DENIED;
  if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
  if (status != ERROR_SUCCESS)
    NoteFailure(L"CleanKey", L"SHDeleteKeyW", status, location, ValueName::kOmitted);
  return status;
}

}  // namespace zjunksweep

#include "reg_clean/clean_routines.h"

#include "core/log/log.h"
#include "core/registry/key_removal.h"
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

LSTATUS CleanValue(const RegScanLocation& location) {
  const RegScanLocation place = location.InItsHalf();
  LSTATUS status =
      MayUserChangeKey(place.root, place.key_path, place.view, UserKeyChange::kRemoveValues)
          ? DeleteRegValue(place.root, place.key_path, place.value_name, place.view)
          : ERROR_ACCESS_DENIED;
  if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
  if (status != ERROR_SUCCESS)
    NoteFailure(L"CleanValue", L"RegDeleteValueW", status, location, ValueName::kAppended);
  return status;
}

LSTATUS CleanKey(const RegScanLocation& location) {
  const RegScanLocation place = location.InItsHalf();
  const LSTATUS status =
      MayUserChangeKey(place.root, place.key_path, place.view, UserKeyChange::kRemoveTree)
          ? DeleteRegKeyTree(place.root, place.key_path, place.view, TakeOver::kOutsideUsersHives)
          : ERROR_ACCESS_DENIED;
  if (status != ERROR_SUCCESS)
    NoteFailure(L"CleanKey", L"SHDeleteKeyW", status, location, ValueName::kOmitted);
  return status;
}

}  // namespace zjunksweep

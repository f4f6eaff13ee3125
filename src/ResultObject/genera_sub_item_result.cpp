#include "ResultObject/genera_sub_item_result.h"

#include "core/deletion/daily_path_list.h"
#include "core/deletion/delete_helper.h"
#include "core/files/removal.h"
#include "core/log/log.h"
#include "core/reports/del_fail_stats.h"

namespace zjunksweep {

bool ZGeneraSubItemResult::Clean(CleanContext& context) {
  const bool is_folder = GetKind() == EntryKind::kFolder;
  if (context.link_guard.IsBehindNewLink(GetPath()) || (is_folder && IsFolderLinkPath(GetPath()))) {
    ZLOG(kWarning) << L"Not deleted because of a folder link, Path: " << GetPath();
    return false;
  }
  return is_folder ? CleanFolder() : CleanFile();
}

bool ZGeneraSubItemResult::CleanFolder() const {
  const bool done = RemoveDirectoryForce(GetPath());
  const DWORD error = done ? ERROR_SUCCESS : GetLastError();
  ZLOG(kWarning) << L"RemoveDirectory, Path: " << GetPath() << L" result = " << done << L" Err: "
                 << error;
  return done;
}

bool ZGeneraSubItemResult::CleanFile() const {
  const DWORD error =
      DeleteFileForce(GetPath()) ? ERROR_SUCCESS : TrySpecialOperation(GetLastError());
  const bool done = error == ERROR_SUCCESS || DealWithSepcialFile(GetPath(), error);
  ZLOG(kWarning) << L"DeleteFile, Path: " << GetPath() << L" result = " << done << L" Err: "
                 << error;
  if (!done) {
    StrashList().Add(GetPath());
    ReportDeleteFail(GetPath(), GetSize());
  }
  return done;
}

DWORD ZGeneraSubItemResult::TrySpecialOperation(DWORD delete_error) const {
  ZDeleteHelper& helper = ZDeleteHelper::Instance();
  const SpecialOperation operation = helper.FindFileEntry(GetPath(), GetTypeId());
  if (operation.code == SpecialOperation::Code::kNone) return delete_error;
  if (helper.DeleteFile(GetPath(), GetTypeId(), operation)) {
    ZLOG(kInfo) << L"remove file by special operation: " << GetPath();
    return ERROR_SUCCESS;
  }
  // A helper that declines need not leave an error.
  return GetLastError() != ERROR_SUCCESS ? GetLastError() : delete_error;
}

}  // namespace zjunksweep

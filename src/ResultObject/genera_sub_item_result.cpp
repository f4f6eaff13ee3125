#include "ResultObject/genera_sub_item_result.h"

#include "core/deletion/daily_path_list.h"
#include "core/deletion/delete_helper.h"
#include "core/files/link_guard.h"
#include "core/log/log.h"
#include "core/platform/clock.h"
#include "core/reports/del_fail_stats.h"

namespace zjunksweep {

bool ZGeneraSubItemResult::Clean(CleanContext& context) {
  const bool is_folder = GetKind() == EntryKind::kFolder;
  const FolderHold hold = context.link_guard.HoldFolderOf(GetPath());
  if (hold.way == FolderHold::Way::kBehindNewLink || (is_folder && IsFolderLinkPath(GetPath()))) {
    ZLOG(kWarning) << L"Not deleted because of a folder link, Path: " << GetPath();
    return false;
  }
  return is_folder ? CleanFolder(hold) : CleanFile(hold);
}

bool ZGeneraSubItemResult::CleanFolder(const FolderHold& hold) const {
  const bool done = RemoveHeldEntry(hold, EntryShape::kFolder);
  const DWORD error = done ? ERROR_SUCCESS : GetLastError();
  ZLOG(kWarning) << L"RemoveDirectory, Path: " << GetPath() << L" result = " << done << L" Err: "
                 << error;
  return done;
}

// The check outlives neither the entry nor the removal that it serves.
RemovalCheck ZGeneraSubItemResult::LimitCheck() const {
  if (!GetLimits().IsGiven()) return {};
  return [this, now = NowTicks()](const BY_HANDLE_FILE_INFORMATION& file) {
    return GetLimits().Admit(file, GetPath(), now);
  };
}

bool ZGeneraSubItemResult::CleanFile(const FolderHold& hold) const {
  DWORD error = ERROR_SUCCESS;
  FileFate fate = FileFate::kGone;
  if (!RemoveHeldEntry(hold, EntryShape::kFile, LimitCheck())) {
    error = GetLastError();
    if (error == kErrorNoLongerJunk) {
      ZLOG(kInfo) << L"Not deleted because its size or age changed, Path: " << GetPath();
      return false;
    }
    fate = GetHeldEntryFate(hold);
    // The helpers go by the path, which leads to the held folder only while the file is in it: an
    // emptied folder may have become a link.
    if (hold.way == FolderHold::Way::kHeld && fate != FileFate::kGone) {
      error = TrySpecialOperation(error);
      if (error != ERROR_SUCCESS) fate = GetHeldEntryFate(hold);
    }
  }
  const bool done = error == ERROR_SUCCESS || DealWithSepcialFile(GetPath(), fate, error);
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

#include <ranges>

#include "core/deletion/api_module.h"
#include "core/files/dir_iterator.h"
#include "core/files/link_guard.h"
#include "core/files/special_folder_table.h"
#include "core/log/log.h"
#include "core/reports/infoc_reporter.h"
#include "uninstallitem/leftovers.h"

namespace zjunksweep {
namespace {

const wchar_t* OutcomeText(bool removed) {
  return removed ? L"   ***   Success!" : L"   ***   Failed!";
}

void ReportFailedFile(const std::wstring& path, uint64_t size, DWORD error) {
  ZInfocReporter()
      .SetTableName(L"ravo_clear_uninstall_fail")
      .AddInt(L"ver", 1)
      .AddInt(L"errorcode", error)
      .AddInt(L"failsize", size / kBytesPerKilobyte)
      .AddString(L"failpath", path)
      .Submit();
}

// A file or an empty folder. After a failure the thread's last error tells why.
bool DeleteLeftoverFile(const std::wstring& path, LinkGuard& links) {
  if (path.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  const FolderHold hold = links.HoldFolderOf(path);
  if (hold.way == FolderHold::Way::kBehindNewLink) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (RemoveHeldEntry(hold, EntryShape::kEither)) return true;
  const DWORD error = GetLastError();
  if (GetHeldEntryFate(hold) == FileFate::kGone) return true;
  SetLastError(error);
  // The module goes by the path, so only where it still leads to the held folder.
  return hold.way == FolderHold::Way::kHeld && DeleteViaApi(path);
}

void CleanFile(const std::wstring& path, uint64_t size, LinkGuard& links, FileTally& failed) {
  const bool deleted = DeleteLeftoverFile(path, links);
  const DWORD error = GetLastError();
  ZLOG(kInfo) << L"Delete Files : " << path << OutcomeText(deleted) << L"    Size:" << size;
  if (deleted) return;
  ReportFailedFile(path, size, error);
  failed.Add(path, size);
}

// The system itself refuses to remove a folder that holds anything, so only a link needs measuring.
bool RemoveLeftoverFolder(const std::wstring& folder, DWORD attributes, LinkGuard& links) {
  if (GetSpecialFolderTable().IsSpecialFolderPath(folder)) return false;
  const FolderHold hold = links.HoldFolderOf(folder);
  if (hold.way != FolderHold::Way::kHeld) return false;
  if (IsFolderLink(attributes) && GetDirectorySize(folder) != 0) return false;
  // As a file or folder, so that a read-only folder stays.
  return RemoveHeldEntry(hold, EntryShape::kEither);
}

void CleanFolder(const std::wstring& folder, LinkGuard& links) {
  const auto path = NormalizeRulePath(folder);
  const DWORD attributes = path ? GetFileAttributesW(path->c_str()) : INVALID_FILE_ATTRIBUTES;
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    ZLOG(kInfo) << L"Directors Not Find! " << folder;
    return;
  }
  const bool removed = RemoveLeftoverFolder(*path, attributes, links);
  ZLOG(kInfo) << L"Delete Directors : " << folder << OutcomeText(removed);
}

}  // namespace

void CleanLeftovers(const Leftovers& leftovers, const std::atomic<bool>& stop, FileTally& failed) {
  LinkGuard links(leftovers.links);
  for (const auto& [path, size] : leftovers.files) {
    if (stop) return;
    CleanFile(path, size, links, failed);
  }
  for (const std::wstring& folder : std::views::reverse(leftovers.folders)) {
    if (stop) return;
    CleanFolder(folder, links);
  }
}

}  // namespace zjunksweep

// The part of the work items' base with which code of their own looks for files.
#include <utility>

#include "ScanObject/work_item.h"
#include "core/deletion/daily_path_list.h"
#include "core/deletion/delete_helper.h"
#include "core/files/normal_path.h"
#include "core/files/path_text.h"
#include "core/log/log.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

bool MatchNameLength(std::wstring_view name, std::optional<size_t> length) {
  // The last extension is not counted: "a.b.tmp" has length 3 and ".tmp" has 0. A name without a
  // dot is measured whole.
  return !length || name.substr(0, name.rfind(L'.')).size() == *length;
}

}  // namespace

// True means that some name matched the mask, not that an entry was added. False also covers a
// folder that cannot be spelled, is not accepted as a start or is covered by a rule.
bool ZJunkSweepWorkItemBase::EnumFolder(std::wstring_view folder, std::wstring_view mask,
                                        std::optional<size_t> name_length) {
  const std::optional<std::wstring> place = SpellAsSystem(folder);
  if (!place) return false;
  const std::wstring prefix = AppendPathName(*place, L"");
  if (!AcceptStart(prefix)) return false;
  return WalkByMask(prefix, mask, name_length);
}

bool ZJunkSweepWorkItemBase::WalkByMask(const std::wstring& prefix, std::wstring_view mask,
                                        std::optional<size_t> name_length) {
  // Asked again for each subfolder, so a rule for a deeper folder cuts off just that branch.
  if (IsCovered(prefix, mask)) return false;
  FolderListing listing = FolderListing::Of(prefix);
  bool is_named = false;
  for (const FolderEntry& entry : listing) {
    if (!ShouldContinue()) break;
    if (!IsNamedByMask(mask, entry.name())) continue;
    // Set before the remaining tests, so a match that is then dropped for its length or its path
    // is not logged as a failed search.
    is_named = true;
    if (!CanBeNamed(prefix, entry) || !MatchNameLength(entry.name(), name_length)) continue;
    WalkHit hit(prefix, entry);
    // A stubborn or already recorded folder is not entered either, so its contents are left out
    // with it.
    if (StrashList().Contains(hit.path)) {
      ZLOG(kInfo) << L"Filter By StubbornFile: " << hit.path;
    } else if (!ZDeleteHelper::Instance().IsRecorded(GetTypeId(), hit.path)) {
      // Only subfolders whose own name matches the mask are entered. Their contents are added
      // before the folder, and the path must be read here, before the hit is moved away.
      if (hit.is_folder) WalkByMask(hit.path + L'\\', mask, name_length);
      AddFoundEntry(std::move(hit));
    }
  }
  // As the system's search for the mask would fail.
  const DWORD error = listing.error() != ERROR_SUCCESS ? listing.error() : ERROR_FILE_NOT_FOUND;
  if (!is_named) ZLOG(kInfo) << L"Enum file failed: " << prefix << mask << L" Err: " << error;
  return is_named;
}

void ZJunkSweepWorkItemBase::EnumSingleFile(std::wstring_view folder, std::wstring_view name,
                                            std::optional<size_t> name_length) {
  const std::wstring prefix = AppendPathName(folder, L"");
  if (!IsAbsolutePath(prefix)) return;
  FolderListing listing(Concat(prefix, name));
  if (listing.error() != ERROR_SUCCESS)
    ZLOG(kInfo) << L"Enum Single file failed: " << prefix << name << L" Err: " << listing.error();
  if (listing.begin() == listing.end()) return;
  // Just the first entry of the listing is considered, even if the name would match more.
  const FolderEntry& entry = *listing.begin();
  if (!IsNamedByMask(name, entry.name()) || !CanBeNamed(prefix, entry) ||
      !MatchNameLength(entry.name(), name_length))
    return;
  // Asked last, so a folder is put to this test only when there is an entry to add from it.
  if (!AcceptStart(prefix)) return;
  AddUnlessStubborn(WalkHit(prefix, entry));
}

}  // namespace zjunksweep

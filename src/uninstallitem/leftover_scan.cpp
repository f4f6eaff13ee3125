#include <algorithm>

#include "core/files/file_status.h"
#include "core/files/folder_listing.h"
#include "core/files/normal_path.h"
#include "core/files/path_text.h"
#include "core/files/special_folder_table.h"
#include "core/files/user_access.h"
#include "core/text/strings.h"
#include "uninstallitem/leftovers.h"

namespace zjunksweep {
namespace {

// A mask with path characters would list some other folder than the one that its hits are taken to
// lie in.
std::vector<std::wstring> SplitMasks(std::wstring_view wildcard) {
  std::vector<std::wstring> masks = SplitTextAtChar(wildcard, L';');
  std::erase_if(masks, [](const std::wstring& mask) {
    return mask.empty() || mask.find_first_of(L"\\/:") != std::wstring::npos;
  });
  return masks;
}

// One walk serves all masks of a rule.
class RuleWalk {
 public:
  RuleWalk(const ExtendFileRule& rule, Leftovers& leftovers)
      : rule_(rule), masks_(SplitMasks(rule.wildcard)), leftovers_(leftovers) {}

  void ScanFolderFiles(const std::wstring& folder) {
    for (const FolderEntry& entry : FolderListing::Of(folder)) {
      if (!entry.is_folder() && !entry.is_misread() && IsNamedByRule(entry.name()) &&
          IsUsersToRemove(folder, entry)) {
        leftovers_.files.Add(AppendPathName(folder, entry.name()), entry.size());
      }
    }
    if (rule_.recursive) WalkSubfolders(folder);
  }

 private:
  bool IsNamedByRule(std::wstring_view name) const {
    return std::ranges::any_of(masks_,
                               [&](const std::wstring& mask) { return IsNamedByMask(mask, name); });
  }

  void WalkSubfolders(const std::wstring& folder) {
    for (const FolderEntry& entry : FolderListing::Of(folder)) {
      if (!entry.is_folder() || entry.is_misread() || !IsUsersToRemove(folder, entry)) continue;
      const std::wstring subfolder = AppendPathName(folder, entry.name());
      // The main folder may lie above special ones, as "C:\Users" does.
      if (rule_.from_main_folder && GetSpecialFolderTable().IsSpecialFolderPath(subfolder))
        continue;
      leftovers_.folders.push_back(subfolder);
      ScanFolderFiles(subfolder);
    }
  }

  bool IsUsersToRemove(const std::wstring& folder, const FolderEntry& entry) {
    return !rule_.is_users || users_.MayRemove(folder, entry.name());
  }

  const ExtendFileRule& rule_;
  std::vector<std::wstring> masks_;
  Leftovers& leftovers_;
  UserRemovals users_;
};

// An empty folder that is listed this way is removed as a file is.
void ScanSinglePath(const ExtendFileRule& rule, const std::wstring& path, Leftovers& leftovers) {
  const auto status = GetFileStatus(path);
  if (!status || GetSpecialFolderTable().IsSpecialFolderPath(path)) return;
  if (rule.is_users && !UserRemovals().MayRemove(GetParentFolder(path), GetFileNameOfPath(path)))
    return;
  leftovers.files.Add(path, status->is_folder ? 0 : status->size);
}

}  // namespace

std::optional<std::wstring> NormalizeRulePath(std::wstring_view path) {
  return IsAbsolutePath(path) ? NormalizePath(path) : std::nullopt;
}

Leftovers ScanLeftovers(const SoftRecord& record) {
  Leftovers leftovers;
  LinkOwners owners;
  for (const std::wstring& folder : record.delete_folders) {
    const auto path = NormalizeRulePath(folder);
    if (!path || leftovers.links.AcceptLinksOf(*path, owners)) leftovers.folders.push_back(folder);
  }
  for (const ExtendFileRule& rule : record.extend_files) {
    const auto path = NormalizeRulePath(rule.path);
    if (!path || !leftovers.links.AcceptLinksOf(*path, owners)) continue;
    if (rule.wildcard.empty()) {
      ScanSinglePath(rule, *path, leftovers);
    } else {
      RuleWalk(rule, leftovers).ScanFolderFiles(*path);
    }
  }
  return leftovers;
}

}  // namespace zjunksweep

#include "EnumDisk/path_list.h"

#include <functional>

#include "core/files/normal_path.h"
#include "core/files/path_text.h"
#include "core/files/pattern_path.h"
#include "core/files/shared_places.h"
#include "core/files/user_access.h"
#include "core/platform/environment.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

std::vector<std::wstring> ExpandAllDiskMacro(const std::wstring& entry,
                                             std::span<const std::wstring> drives) {
  const auto token = FindPercentToken(entry);
  if (!token || !EqualsNoCase(token->name, L"alldisk")) return {entry};
  std::vector<std::wstring> entries;
  for (const std::wstring& drive : drives) {
    entries.push_back(Concat(token->prefix, drive, token->suffix));
  }
  return entries;
}

std::vector<std::wstring> ExpandPatternSegment(const std::wstring& entry, FolderLinks links) {
  const auto parts = SplitPatternPath(entry);
  if (!parts) return {entry};
  return ExpandPatternParts(*parts, Regex::Case::kSensitive, links);
}

// Not in another user's profile, and only what the user could delete: the right to delete the
// folder itself does not let the user delete what it holds.
bool IsUsersToName(const std::wstring& file) {
  return !GetSharedPlaces().IsInOtherUsersProfile(file) && MayUserRemove(file);
}

}  // namespace

std::vector<std::wstring> RulePathList::ExpandEntry(const std::wstring& entry) const {
  const auto variable = FindLeadingVariable(entry);
  if (!variable || !variable->is_users) {
    return ExpandPatternSegment(ExpandLeadingVariable(entry), links_);
  }
  if (variable->value.find_first_of(L"<>") != std::wstring::npos) return {};
  // Such a value is the user's own place, never one that all users share.
  if (users_files_ == UsersFiles::kJudged && !CanBeProgramsOwn(variable->value)) return {};
  std::vector<std::wstring> files =
      ExpandPatternSegment(AppendPathName(variable->value, variable->rest), links_);
  if (users_files_ == UsersFiles::kJudged) std::erase_if(files, std::not_fn(IsUsersToName));
  return files;
}

// Normalised, because variables such as TEMP often hold short names and a volume gives long ones.
void RulePathList::ExpandEnumRulePaths(std::span<const std::wstring> drives) {
  if (expanded_) return;
  PathSet paths;
  for (const std::wstring& written : written_) {
    for (const std::wstring& entry : ExpandAllDiskMacro(written, drives)) {
      for (const std::wstring& path : ExpandEntry(entry)) {
        if (auto normal_path = NormalizePath(path)) paths.insert(std::move(*normal_path));
      }
    }
  }
  expanded_ = std::move(paths);
}

bool RulePathList::Contains(std::wstring_view path) const {
  if (!expanded_ || expanded_->empty()) return false;
  const auto normal_path = NormalizePath(path);
  return normal_path && expanded_->contains(*normal_path);
}

}  // namespace zjunksweep

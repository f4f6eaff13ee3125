/*
 * Decides whether a file whose name matched a rule stays a hit. The conditions run from a plain
 * comparison of the size up to opening the file for its type, and the first that fails ends the
 * check. Apart from the rules, the place of a hit is judged by walking up its folders in search of
 * links, and folders proven plain are remembered for later hits.
 */
#include "EnumDisk/hit_filter.h"

#include <algorithm>
#include <vector>

#include "core/files/file_status.h"
#include "core/files/link_watch.h"
#include "core/files/path_text.h"
#include "core/files/shared_places.h"
#include "core/files/size_on_disk.h"
#include "core/text/wildcard.h"

namespace zjunksweep {
namespace {

// Without a lower limit the upper one has no effect either. With one, a file whose status cannot
// be read fails.
bool IsWithinAgeLimits(const AgeLimits& limits, const std::wstring& path) {
  if (limits.lower == AgeLimits::kNone) return true;
  const auto status = GetFileStatus(path);
  return status && limits.Admit(status->last_write, NowTicks());
}

bool IsNameNotFiltered(std::span<const std::wstring> patterns, std::wstring_view name) {
  return std::ranges::none_of(
      patterns, [&](const std::wstring& pattern) { return WildcardMatchNoCase(pattern, name); });
}

bool MatchPathLists(HitFilter& filter, const std::wstring& path,
                    std::span<const std::wstring> drives) {
  filter.filter_paths.ExpandEnumRulePaths(drives);
  filter.include_paths.ExpandEnumRulePaths(drives);
  // An include list that was written but expands to no file admits nothing, while an unwritten one
  // admits every path.
  return (!filter.include_paths.IsWritten() || filter.include_paths.Contains(path)) &&
         !filter.filter_paths.Contains(path);
}

bool MatchTypeLists(const HitFilter& filter, const std::wstring& path,
                    const ZGetFileTypeScanner& type_scanner) {
  if (filter.include_types.empty() && filter.filter_types.empty()) return true;
  // An unknown type is 0, which fails an include list without a 0 but passes a filter list without
  // one.
  const uint32_t type = type_scanner.GetFileType(path);
  return (filter.include_types.empty() || std::ranges::count(filter.include_types, type) != 0) &&
         std::ranges::count(filter.filter_types, type) == 0;
}

}  // namespace

bool HitFilter::Passes(const std::wstring& path, uint64_t size,
                       std::span<const std::wstring> drives,
                       const ZGetFileTypeScanner& type_scanner) {
  return size_limits.Admit(size) && IsWithinAgeLimits(age, path) &&
         IsNameNotFiltered(filter_names, GetFileNameOfPath(path)) &&
         MatchPathLists(*this, path, drives) && MatchTypeLists(*this, path, type_scanner);
}

bool HitPlaces::IsJunkPlace(const std::wstring& path) {
  const SharedPlaces& shared = GetSharedPlaces();
  switch (FindLinks(FolderAbove(path))) {
    case Links::kNone: return !shared.IsNamedInOtherUsersProfile(path);
    case Links::kSystems: return !shared.IsInOtherUsersProfile(path);
    case Links::kForeign: return false;
  }
  return false;
}

HitPlaces::Links HitPlaces::FindLinks(std::wstring_view folder) {
  std::vector<std::wstring_view> judged;
  for (; !folder.empty() && !plain_folders_.contains(folder); folder = FolderAbove(folder)) {
    if (IsFolderLinkPath(folder))
      return links_.FindForeignLink(folder).empty() ? Links::kSystems : Links::kForeign;
    judged.push_back(folder);
  }
  // Stored only after the whole way proved free of links. The loop stops at a stored folder
  // because everything above it is known to be plain too.
  for (const std::wstring_view plain : judged) plain_folders_.emplace(plain);
  return Links::kNone;
}

uint64_t GetHitSize(const std::wstring& path) {
  return GetSizeOnDisk(GetFileSizeByPath(path, FILE_SHARE_READ).value_or(0), path);
}

}  // namespace zjunksweep

#include "EnumDisk/path_list.h"

#include "core/files/normal_path.h"
#include "core/files/pattern_path.h"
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

}  // namespace

// Normalised, because variables such as TEMP often hold short names and a volume gives long ones.
void RulePathList::ExpandEnumRulePaths(std::span<const std::wstring> drives) {
  if (expanded_) return;
  PathSet paths;
  for (const std::wstring& written : written_) {
    for (const std::wstring& entry : ExpandAllDiskMacro(written, drives)) {
      for (const std::wstring& path : ExpandPatternSegment(ExpandLeadingVariable(entry), links_)) {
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

#include "ConfigParser/place_listing.h"

#include <utility>

#include "core/files/env_path.h"
#include "core/files/path_text.h"
#include "core/files/pattern_path.h"
#include "core/platform/environment.h"
#include "core/platform/metro_helper.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

const std::wstring& GetWindowsAppsFolderLower() {
  static const std::wstring folder = ToLowerCopy(
      ExpandEnvironment(L"%SYSTEMDRIVE%\\Program Files\\WindowsApps\\", VariableSource::kMachine));
  return folder;
}

// The entries that the pattern matches, where the path's percent signs may be masked. Their names
// are masked in turn: a name on disk is no part of the rule's syntax either.
std::vector<std::wstring> ListPatternMatches(const PatternPathParts& parts, FolderLinks links) {
  const std::wstring head = UnmaskPercentSigns(parts.head);
  std::vector<std::wstring> matches =
      ExpandPatternParts({head, parts.pattern, parts.tail}, Regex::Case::kIgnored, links);
  for (std::wstring& match : matches) {
    const std::wstring_view name = std::wstring_view(match).substr(
        head.size(), match.size() - head.size() - parts.tail.size());
    match = Concat(parts.head, MaskPercentSigns(name), parts.tail);
  }
  return matches;
}

}  // namespace

std::vector<std::wstring> PlaceListing::ExpandRulePath(const std::wstring& path) {
  return ExpandEnumParts(path, ExpandPatternPathWithAppToken(path));
}

std::vector<std::wstring> PlaceListing::ExpandInstallPath(const std::wstring& path) {
  return ExpandEnumParts(path, ExpandInstallPattern(path));
}

std::vector<std::wstring> PlaceListing::ExpandPatternPathWithAppToken(const std::wstring& path) {
  if (!ContainsNoCase(path, GetWindowsAppsFolderLower())) return ExpandPatternPath(path);
  const metro::ScopedAppToken app_token;
  return ExpandPatternPath(path);
}

std::vector<std::wstring> PlaceListing::ExpandPatternPath(const std::wstring& path) {
  constexpr int kMaxPatternSegments = 2;
  std::vector<std::wstring> results;
  ExpandPatternLevel(path, kMaxPatternSegments, results);
  return results;
}

void PlaceListing::ExpandPatternLevel(const std::wstring& path, int levels_left,
                                      std::vector<std::wstring>& results) {
  const auto parts = SplitPatternPath(path);
  if (!parts || parts->pattern.empty()) return results.push_back(path);
  if (levels_left == 0 || budget_.is_spent()) return;
  for (const std::wstring& match : ListPatternMatches(*parts, FolderLinks::kHidden)) {
    if (budget_.Pay(match)) ExpandPatternLevel(match, levels_left - 1, results);
  }
}

std::vector<std::wstring> PlaceListing::ExpandInstallPattern(const std::wstring& path) {
  const auto parts = SplitPatternPath(path);
  if (!parts || budget_.is_spent()) return {};
  std::vector<std::wstring> results;
  for (std::wstring& match : ListPatternMatches(*parts, FolderLinks::kListed)) {
    if (budget_.Pay(match)) results.push_back(std::move(match));
  }
  return results;
}

std::vector<std::wstring> PlaceListing::ExpandEnumParts(const std::wstring& path,
                                                        std::vector<std::wstring> matches) {
  if (matches.empty()) matches.push_back(path);
  std::vector<std::wstring> places;
  for (std::wstring& match : matches) {
    std::vector<std::wstring> folders;
    if (!budget_.is_spent()) folders = CGetEnvPath::ExpandEnumPattern(match);
    if (folders.empty()) places.push_back(std::move(match));
    for (std::wstring& folder : folders) {
      if (budget_.Pay(folder)) places.push_back(std::move(folder));
    }
  }
  return places;
}

std::wstring ToAbsolutePath(std::wstring_view text) {
  if (!text.empty() && text.size() == PathRootLength(text)) return Concat(text, L"\\");
  return std::wstring(IsAbsolutePath(text) ? text : L"");
}

}  // namespace zjunksweep

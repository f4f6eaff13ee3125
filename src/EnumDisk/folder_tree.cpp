#include "EnumDisk/folder_tree.h"

#include <algorithm>
#include <ranges>
#include <vector>

#include "EnumDisk/usn_records.h"

namespace zjunksweep {
namespace {

constexpr uint64_t kRootRecordNumber = 5;
// No path of the system is longer, so a chain that gets there is a cycle.
constexpr size_t kLongestPath = 32'767;

// NTFS allows names that a path cannot hold, such as the wildcards of its POSIX names, and those
// that it would trim.
bool CanStandInPath(std::wstring_view name) {
  constexpr std::wstring_view kPathSyntax = L"\\/:*?\"<>|";
  return !name.empty() && name.back() != L'.' && name.back() != L' ' &&
         name.find_first_of(kPathSyntax) == std::wstring_view::npos &&
         std::ranges::none_of(name, [](wchar_t c) { return c < L' '; });
}

}  // namespace

void FolderTree::Add(uint64_t reference, uint64_t parent, std::wstring_view name) {
  folders_.insert_or_assign(reference, Folder{parent, std::wstring(name)});
}

// A volume does not list its root as a rule, and one that does makes it its own parent.
std::optional<std::wstring> FolderTree::BuildPath(std::wstring_view root, uint64_t parent,
                                                  std::wstring_view name) const {
  std::vector<std::wstring_view> names = {name};
  for (size_t length = name.size(); RecordNumberOf(parent) != kRootRecordNumber;) {
    const auto found = folders_.find(parent);
    if (found == folders_.end() || length > kLongestPath) return std::nullopt;
    const Folder& folder = found->second;
    names.push_back(folder.name);
    length += folder.name.size() + 1;
    parent = folder.parent;
  }
  if (!std::ranges::all_of(names, CanStandInPath)) return std::nullopt;

  std::wstring path(root);
  for (const std::wstring_view element : names | std::views::reverse) path.append(element) += L'\\';
  path.pop_back();
  return path;
}

}  // namespace zjunksweep

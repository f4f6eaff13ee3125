#include "core/files/env_path.h"

#include <utility>

#include "core/files/folder_listing.h"
#include "core/files/path_text.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {

std::vector<std::wstring> CGetEnvPath::ExpandEnumPattern(std::wstring_view path) {
  std::vector<std::wstring> paths;
  const auto token = FindPercentToken(path);
  if (!token || !EqualsNoCase(token->name, L"enum") || !IsAbsolutePath(token->prefix)) return paths;
  const std::wstring_view rest = TrimLeft(token->suffix, L"\\");
  for (const FolderEntry& entry :
       FolderListing(Concat(UnmaskPercentSigns(token->prefix), L"*.*"))) {
    if (!entry.is_folder()) continue;
    std::wstring folder = AppendPathName(token->prefix, MaskPercentSigns(entry.name()));
    paths.push_back(rest.empty() ? std::move(folder) : AppendPathName(folder, rest));
  }
  return paths;
}

}  // namespace zjunksweep

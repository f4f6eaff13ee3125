#include "core/files/link_owners.h"

#include "core/platform/win32.h"

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <ranges>
#include <vector>

#include "core/files/folder_listing.h"
#include "core/files/link_watch.h"
#include "core/files/path_text.h"
#include "core/log/log.h"
#include "core/platform/unique_resource.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

constexpr std::wstring_view kAdministrationSids[] = {
    L"S-1-5-18",                                                        // LocalSystem
    L"S-1-5-32-544",                                                    // Administrators
    L"S-1-5-80-956008885-3418522649-1831038044-1850097115-2439541770",  // TrustedInstaller
};

// Of the link, not of what lies behind it.
UniqueHandle OpenLink(const std::wstring& link) {
  return UniqueHandle(CreateFileW(
      link.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

}  // namespace

std::wstring LinkOwners::FindForeignLink(std::wstring_view path) {
  std::vector<std::wstring_view> folders;
  for (auto folder = TrimRight(path, kSeparators); !folder.empty(); folder = FolderAbove(folder))
    folders.push_back(folder);
  // From the top, so that the link named is the one that leads astray.
  const auto top_down = std::views::reverse(folders);
  const auto foreign = std::ranges::find_if(
      top_down, [&](std::wstring_view folder) { return IsForeignLink(folder); });
  return foreign != top_down.end() ? std::wstring(*foreign) : L"";
}

bool LinkOwners::IsForeignLink(std::wstring_view folder) {
  if (const auto known = foreign_by_folder_.find(folder); known != foreign_by_folder_.end())
    return known->second;
  const std::wstring path(folder);
  const bool is_foreign = IsFolderLinkPath(path) && !IsOwnedByAdministration(path);
  if (is_foreign) ZLOG(kWarning) << L"Folder link of another owner passed over: " << path;
  foreign_by_folder_.emplace(path, is_foreign);
  return is_foreign;
}

bool IsOwnedByAdministration(const std::wstring& link) {
  const UniqueHandle handle = OpenLink(link);
  PSID owner = nullptr;
  UniqueLocal<PSECURITY_DESCRIPTOR> descriptor;
  UniqueLocal<wchar_t*> text;
  if (!handle ||
      GetSecurityInfo(handle.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                      nullptr, nullptr, descriptor.put()) != ERROR_SUCCESS ||
      owner == nullptr || !ConvertSidToStringSidW(owner, text.put())) {
    return false;
  }
  return std::ranges::any_of(kAdministrationSids,
                             [&](std::wstring_view sid) { return EqualsNoCase(sid, text.get()); });
}

}  // namespace zjunksweep

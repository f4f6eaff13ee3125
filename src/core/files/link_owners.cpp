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

// What lets someone change where a link leads, or put another in its place.
constexpr ACCESS_MASK kChangingRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                                        FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC | WRITE_OWNER |
                                        GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED;

bool IsAdministrationSid(PSID sid) {
  UniqueLocal<wchar_t*> text;
  if (sid == nullptr || !IsValidSid(sid) || !ConvertSidToStringSidW(sid, text.put())) return false;
  return std::ranges::any_of(kAdministrationSids, [&](std::wstring_view known) {
    return EqualsNoCase(known, text.get());
  });
}

// A missing list allows everyone; an empty one, which no link of Windows has, is not trusted
// either. Entries that only pass to what the folder holds do not apply to the link, and denials are
// not counted on.
bool AllowsOnlyAdministrationToChange(const ACL* acl) {
  if (acl == nullptr || acl->AceCount == 0) return false;
  for (DWORD index = 0; index < acl->AceCount; ++index) {
    void* entry = nullptr;
    if (!GetAce(const_cast<ACL*>(acl), index, &entry)) return false;
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    if ((header->AceFlags & INHERIT_ONLY_ACE) != 0 || header->AceType == ACCESS_DENIED_ACE_TYPE)
      continue;
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return false;
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    if ((allowed->Mask & kChangingRights) != 0 && !IsAdministrationSid(&allowed->SidStart))
      return false;
  }
  return true;
}

// Of the link, not of what lies behind it. Without FILE_SHARE_WRITE and FILE_SHARE_DELETE, so that
// nobody can point it elsewhere or put another in its place while it is judged.
UniqueHandle OpenLink(const std::wstring& link) {
  return UniqueHandle(
      CreateFileW(link.c_str(), READ_CONTROL, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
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
  const std::wstring path(folder);
  if (!IsFolderLinkPath(path)) return false;
  const UniqueHandle link = OpenLink(path);
  const auto identity = link ? GetLinkIdentity(link.get(), path) : std::nullopt;
  if (const auto known = judged_by_folder_.find(path);
      known != judged_by_folder_.end() && known->second.identity == identity) {
    return known->second.is_foreign;
  }
  const bool is_foreign = !identity || !IsControlledByAdministration(link.get());
  if (is_foreign) ZLOG(kWarning) << L"Folder link of another owner passed over: " << path;
  judged_by_folder_.insert_or_assign(path, Judgement{identity, is_foreign});
  return is_foreign;
}

std::optional<LinkIdentity> LinkOwners::FindPassedLink(std::wstring_view folder) const {
  const auto known = judged_by_folder_.find(folder);
  if (known == judged_by_folder_.end() || known->second.is_foreign) return std::nullopt;
  return known->second.identity;
}

bool IsControlledByAdministration(HANDLE link) {
  PSID owner = nullptr;
  PACL acl = nullptr;
  UniqueLocal<PSECURITY_DESCRIPTOR> descriptor;
  return GetSecurityInfo(link, SE_FILE_OBJECT,
                         OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                         &acl, nullptr, descriptor.put()) == ERROR_SUCCESS &&
         IsAdministrationSid(owner) && AllowsOnlyAdministrationToChange(acl);
}

}  // namespace zjunksweep

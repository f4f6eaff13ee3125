#include "core/registry/key_access.h"

#include <aclapi.h>
#include <sddl.h>

#include <iterator>
#include <ranges>
#include <utility>

#include "core/registry/real_key_name.h"

namespace zjunksweep {
namespace {

// What a key's owner may do whatever its access list says.
constexpr REGSAM kChangeAccessList = READ_CONTROL | WRITE_DAC;

// By SID, since the names of these accounts differ with the system's language.
UniqueLocal<PSID> MakeSid(const wchar_t* text) {
  UniqueLocal<PSID> sid;
  ConvertStringSidToSidW(text, sid.put());
  return sid;
}

EXPLICIT_ACCESSW MakeInheritedEntry(PSID account, DWORD access) {
  EXPLICIT_ACCESSW entry{access, SET_ACCESS, SUB_CONTAINERS_AND_OBJECTS_INHERIT};
  BuildTrusteeWithSidW(&entry.Trustee, account);
  return entry;
}

bool RemoveDenyEntries(ACL* list) {
  for (DWORD index = list->AceCount; index-- > 0;) {
    void* entry = nullptr;
    if (!GetAce(list, index, &entry)) return false;
    const bool denies = static_cast<const ACE_HEADER*>(entry)->AceType == ACCESS_DENIED_ACE_TYPE;
    if (denies && !DeleteAce(list, index)) return false;
  }
  return true;
}

constexpr SECURITY_INFORMATION kUnprotectedDacl =
    DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION;

// Through the handle, so that the list changed is that of the key that was opened.
bool ResetKeyDacl(HKEY key) {
  ACL* list = nullptr;
  UniqueLocal<PSECURITY_DESCRIPTOR> descriptor;
  if (GetSecurityInfo(key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list,
                      nullptr, descriptor.put()) != ERROR_SUCCESS ||
      list == nullptr || !RemoveDenyEntries(list)) {
    return false;
  }
  const auto administrators = MakeSid(SDDL_BUILTIN_ADMINISTRATORS);
  const auto system = MakeSid(SDDL_LOCAL_SYSTEM);
  const auto users = MakeSid(SDDL_BUILTIN_USERS);
  if (!administrators || !system || !users) return false;
  EXPLICIT_ACCESSW entries[] = {MakeInheritedEntry(administrators.get(), KEY_ALL_ACCESS),
                                MakeInheritedEntry(system.get(), KEY_ALL_ACCESS),
                                MakeInheritedEntry(users.get(), KEY_READ)};
  UniqueLocal<ACL*> merged;
  return SetEntriesInAclW(std::size(entries), entries, list, merged.put()) == ERROR_SUCCESS &&
         SetSecurityInfo(key, SE_REGISTRY_KEY, kUnprotectedDacl, nullptr, nullptr, merged.get(),
                         nullptr) == ERROR_SUCCESS;
}

// The key's access list in a self-relative descriptor.
std::optional<std::string> ReadAccessList(HKEY key) {
  DWORD size = 0;
  RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size);
  std::string descriptor(size, '\0');
  if (size == 0 ||
      RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  return descriptor;
}

// Sets the access list of the key itself, never of what a link leads to. When `former` is given,
// the list that the key had goes there first, and a key whose list cannot be read stays as it is.
bool SetAccessList(HKEY parent, const std::wstring& path, RegView view,
                   PSECURITY_DESCRIPTOR descriptor, std::vector<FormerAccessList>* former) {
  RegKey key = OpenKeyToChange(parent, path, kChangeAccessList, view, REG_OPTION_OPEN_LINK);
  if (!key) return false;
  const HKEY changed = key.get();
  if (former != nullptr) {
    auto list = ReadAccessList(changed);
    if (!list) return false;
    former->push_back({std::move(key), std::move(*list)});
  }
  return RegSetKeySecurity(changed, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
}

// False when a subkey could not be opened or changed, which ends the walk at every level.
bool GrantBelow(HKEY key, RegView view, PSECURITY_DESCRIPTOR descriptor, int levels,
                std::vector<FormerAccessList>* former) {
  if (levels == 0) return true;
  bool granted = true;
  EnumSubKeysOf(key, [&](const std::wstring& name) {
    if (!SetAccessList(key, name, view, descriptor, former)) return granted = false;
    const RegKey subkey = RegKey::Open(key, name, KEY_ALL_ACCESS, view, REG_OPTION_OPEN_LINK);
    return granted = subkey && GrantBelow(subkey.get(), view, descriptor, levels - 1, former);
  });
  return granted;
}

}  // namespace

bool ResetRegistryKeyDacl(HKEY root, const std::wstring& path) {
  const RegKey key = OpenKeyToChange(root, path, kChangeAccessList, RegView::kDefault);
  return key && ResetKeyDacl(key.get());
}

RegKey RegOpenKeyForReadWithAclRepair(HKEY root, const std::wstring& path) {
  RegKey key = RegKey::Open(root, path);
  if (key.error() != ERROR_ACCESS_DENIED) return key;
  ResetRegistryKeyDacl(root, path);
  return RegKey::Open(root, path);
}

std::optional<RegValue> RegReadValueWithAclRepair(HKEY root, const std::wstring& path,
                                                  const std::wstring& name) {
  return RegOpenKeyForReadWithAclRepair(root, path).Read(name);
}

UniqueLocal<PSECURITY_DESCRIPTOR> BuildAdminSystemFullAccessSD() {
  UniqueLocal<PSECURITY_DESCRIPTOR> descriptor;
  ConvertStringSecurityDescriptorToSecurityDescriptorW(L"O:BAD:(A;;KA;;;BA)(A;;KA;;;SY)",
                                                       SDDL_REVISION_1, descriptor.put(), nullptr);
  return descriptor;
}

void GrantKeyTreeFullAccess(HKEY key, RegView view) {
  if (const auto descriptor = BuildAdminSystemFullAccessSD())
    GrantBelow(key, view, descriptor.get(), kMaxKeyDepth, nullptr);
}

KeyTreeTakeOver::KeyTreeTakeOver(HKEY root, const std::wstring& path, RegView view,
                                 TakeOver where) {
  if (where == TakeOver::kOutsideUsersHives) {
    const RegKey named = RegKey::Open(root, path, READ_CONTROL, view, REG_OPTION_OPEN_LINK);
    if (!named || LiesInUsersHive(named.get())) return;
  }
  const auto descriptor = BuildAdminSystemFullAccessSD();
  if (!descriptor) return;
  SetAccessList(root, path, view, descriptor.get(), &former_);
  const RegKey key = OpenKeyToChange(root, path, KEY_ALL_ACCESS, view, REG_OPTION_OPEN_LINK);
  if (key) GrantBelow(key.get(), view, descriptor.get(), kMaxKeyDepth, &former_);
}

KeyTreeTakeOver::~KeyTreeTakeOver() {
  // A key that is gone refuses, which is as good.
  for (const auto& [key, descriptor] : std::views::reverse(former_)) {
    RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, const_cast<char*>(descriptor.data()));
  }
}

}  // namespace zjunksweep

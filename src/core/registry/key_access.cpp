#include "core/registry/key_access.h"

#include <aclapi.h>
#include <sddl.h>

#include <iterator>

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

const wchar_t* GetObjectNamePrefix(HKEY root) {
  if (root == HKEY_LOCAL_MACHINE) return L"MACHINE\\";
  if (root == HKEY_CURRENT_USER) return L"CURRENT_USER\\";
  if (root == HKEY_CLASSES_ROOT) return L"CLASSES_ROOT\\";
  if (root == HKEY_USERS) return L"USERS\\";
  return L"CONFIG\\";
}

bool SetAccessList(HKEY parent, const std::wstring& path, RegView view,
                   PSECURITY_DESCRIPTOR descriptor) {
  const RegKey key = RegKey::Open(parent, path, kChangeAccessList, view);
  return key &&
         RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
}

void GrantBelow(HKEY key, RegView view, PSECURITY_DESCRIPTOR descriptor, int levels) {
  if (levels == 0) return;
  RegEnumSubKeys(key, L"", view, [&](const std::wstring& name) {
    if (!SetAccessList(key, name, view, descriptor)) return false;
    const RegKey subkey = RegKey::Open(key, name, KEY_ALL_ACCESS, view);
    if (subkey) GrantBelow(subkey.get(), view, descriptor, levels - 1);
    return static_cast<bool>(subkey);
  });
}

}  // namespace

bool ResetRegistryObjectDacl(std::wstring object_name) {
  ACL* list = nullptr;
  UniqueLocal<PSECURITY_DESCRIPTOR> descriptor;
  if (GetNamedSecurityInfoW(object_name.data(), SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &list, nullptr, descriptor.put()) != ERROR_SUCCESS ||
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
         SetNamedSecurityInfoW(object_name.data(), SE_REGISTRY_KEY,
                               DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION,
                               nullptr, nullptr, merged.get(), nullptr) == ERROR_SUCCESS;
}

bool ResetRegistryKeyDacl(HKEY root, const std::wstring& path) {
  return ResetRegistryObjectDacl(GetObjectNamePrefix(root) + path);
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
    GrantBelow(key, view, descriptor.get(), kMaxKeyDepth);
}

void TakeOverKeyTree(HKEY root, const std::wstring& path, RegView view) {
  if (const auto descriptor = BuildAdminSystemFullAccessSD())
    SetAccessList(root, path, view, descriptor.get());
  if (const RegKey key = RegKey::Open(root, path, KEY_ALL_ACCESS, view))
    GrantKeyTreeFullAccess(key.get(), view);
}

}  // namespace zjunksweep

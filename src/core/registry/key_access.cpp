#include "core/registry/key_access.h"

#include <sddl.h>

#include <cstring>
#include <ranges>
#include <utility>

#include "core/platform/privileges.h"
#include "core/registry/real_key_name.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// What a key's owner may do whatever its access list says.
constexpr REGSAM kChangeAccessList = READ_CONTROL | WRITE_DAC;

// A descriptor that was stored names its access list by an offset, which must lie inside it, and
// has no other part.
bool IsSoundAccessList(std::string_view descriptor) {
  SECURITY_DESCRIPTOR_RELATIVE header;
  if (descriptor.size() < sizeof header) return false;
  std::memcpy(&header, descriptor.data(), sizeof header);
  if (header.Revision != SECURITY_DESCRIPTOR_REVISION || (header.Control & SE_SELF_RELATIVE) == 0 ||
      header.Owner != 0 || header.Group != 0 || header.Sacl != 0) {
    return false;
  }
  if ((header.Control & SE_DACL_PRESENT) == 0 || header.Dacl == 0) return header.Dacl == 0;
  ACL list;
  if (header.Dacl > descriptor.size() - sizeof list) return false;
  std::memcpy(&list, descriptor.data() + header.Dacl, sizeof list);
  if (list.AclSize < sizeof list || list.AclSize > descriptor.size() - header.Dacl) return false;
  std::string copy(descriptor.substr(header.Dacl, list.AclSize));
  return IsValidAcl(reinterpret_cast<ACL*>(copy.data()));
}

// What a take-over keeps of the keys that it changes.
struct FormerLists {
  std::vector<FormerAccessList>& lists;
  const KeepAccessList& keep;
};

// Sets the access list of the key `name` below `parent`, itself and never what a link leads to.
// `path` is where it lies below the root of the tree. When `former` is given, the list that the key
// had goes there first, and a key whose list cannot be read or kept stays as it is.
bool SetAccessList(HKEY parent, const std::wstring& name, const std::wstring& path, RegView view,
                   PSECURITY_DESCRIPTOR descriptor, const FormerLists* former) {
  RegKey key = OpenKeyToChange(parent, name, kChangeAccessList, view, REG_OPTION_OPEN_LINK);
  if (!key) return false;
  const HKEY changed = key.get();
  if (former != nullptr) {
    auto list = ReadKeyAccessList(changed);
    if (!list || (former->keep && !former->keep(path, *list))) return false;
    former->lists.push_back({std::move(key), std::move(*list)});
  }
  return RegSetKeySecurity(changed, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
}

// False when a subkey could not be opened or changed, which ends the walk at every level.
bool GrantBelow(HKEY key, const std::wstring& path, RegView view, PSECURITY_DESCRIPTOR descriptor,
                int levels, const FormerLists* former) {
  if (levels == 0) return true;
  bool granted = true;
  EnumSubKeysOf(key, [&](const std::wstring& name) {
    const std::wstring subkey_path = Concat(path, L"\\", name);
    if (!SetAccessList(key, name, subkey_path, view, descriptor, former)) return granted = false;
    const RegKey subkey = RegKey::Open(key, name, KEY_ALL_ACCESS, view, REG_OPTION_OPEN_LINK);
    return granted = subkey &&
                     GrantBelow(subkey.get(), subkey_path, view, descriptor, levels - 1, former);
  });
  return granted;
}

}  // namespace

std::optional<std::string> ReadKeySecurity(HKEY key, SECURITY_INFORMATION parts) {
  DWORD size = 0;
  RegGetKeySecurity(key, parts, nullptr, &size);
  std::string descriptor(size, '\0');
  if (size == 0 || RegGetKeySecurity(key, parts, descriptor.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  return descriptor;
}

std::optional<std::string> ReadKeyAccessList(HKEY key) {
  return ReadKeySecurity(key, DACL_SECURITY_INFORMATION);
}

bool WriteKeyAccessList(HKEY key, const std::string& descriptor) {
  return IsSoundAccessList(descriptor) &&
         RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, const_cast<char*>(descriptor.data())) ==
             ERROR_SUCCESS;
}

RegKey RegOpenKeyForBackupRead(HKEY root, const std::wstring& path) {
  RegKey key = RegKey::Open(root, path);
  if (key.error() != ERROR_ACCESS_DENIED) return key;
  const ScopedPrivilege backup(SE_BACKUP_NAME);
  if (!backup) return key;
  return OpenKeyToChange(root, path, KEY_READ, RegView::kDefault, REG_OPTION_BACKUP_RESTORE);
}

std::optional<RegValue> RegReadValueForBackupRead(HKEY root, const std::wstring& path,
                                                  const std::wstring& name) {
  return RegOpenKeyForBackupRead(root, path).Read(name);
}

UniqueLocal<PSECURITY_DESCRIPTOR> BuildAdminSystemFullAccessSD() {
  UniqueLocal<PSECURITY_DESCRIPTOR> descriptor;
  ConvertStringSecurityDescriptorToSecurityDescriptorW(L"O:BAD:(A;;KA;;;BA)(A;;KA;;;SY)",
                                                       SDDL_REVISION_1, descriptor.put(), nullptr);
  return descriptor;
}

void GrantKeyTreeFullAccess(HKEY key, RegView view) {
  if (const auto descriptor = BuildAdminSystemFullAccessSD())
    GrantBelow(key, {}, view, descriptor.get(), kMaxKeyDepth, nullptr);
}

KeyTreeTakeOver::KeyTreeTakeOver(HKEY root, const std::wstring& path, RegView view, TakeOver where,
                                 const KeepAccessList& keep) {
  if (where == TakeOver::kOutsideUsersHives) {
    const RegKey named = RegKey::Open(root, path, READ_CONTROL, view, REG_OPTION_OPEN_LINK);
    if (!named || LiesInUsersHive(named.get())) return;
  }
  TakeOverTree(root, path, std::wstring(TrimRight(path, L"\\")), view, keep);
}

KeyTreeTakeOver::KeyTreeTakeOver(const RegKey& key, const std::wstring& path, RegView view,
                                 TakeOver where, const KeepAccessList& keep) {
  if (!key || (where == TakeOver::kOutsideUsersHives && LiesInUsersHive(key.get()))) return;
  TakeOverTree(key.get(), L"", path, view, keep);
}

void KeyTreeTakeOver::TakeOverTree(HKEY parent, const std::wstring& name, const std::wstring& top,
                                   RegView view, const KeepAccessList& keep) {
  const auto descriptor = BuildAdminSystemFullAccessSD();
  if (!descriptor) return;
  const FormerLists former{former_, keep};
  SetAccessList(parent, name, top, view, descriptor.get(), &former);
  const RegKey key = OpenKeyToChange(parent, name, KEY_ALL_ACCESS, view, REG_OPTION_OPEN_LINK);
  if (key) GrantBelow(key.get(), top, view, descriptor.get(), kMaxKeyDepth, &former);
}

KeyTreeTakeOver::~KeyTreeTakeOver() {
  // A key that is gone refuses, which is as good.
  for (const auto& [key, descriptor] : std::views::reverse(former_))
    WriteKeyAccessList(key.get(), descriptor);
}

}  // namespace zjunksweep

/*
 * Makes, reads, dumps and removes real registry keys for tests. `TestKey` owns one key: its
 * constructor clears leftovers and its destructor deletes the tree. Most of its writers go through
 * `Create`, so they make a missing subkey on the way and throw when they fail. `DumpKeyTree`
 * renders a tree as sorted text, so that two states can be compared as plain vectors.
 */
#include "support/registry.h"

#include <sddl.h>
#include <winternl.h>

#include <algorithm>
#include <utility>

#include "core/files/path_text.h"
#include "core/platform/modules.h"
#include "core/registry/key_removal.h"
#include "core/registry/real_key_name.h"
#include "core/text/strings.h"
#include "support/fixture.h"

namespace zjunksweep {
namespace {

// Recurses depth first, adding to `lines`. A missing key adds nothing, while one that fails to
// open for another reason is marked, so the two differ in a dump.
void AddLines(HKEY root, const std::wstring& path, RegView view, std::vector<std::wstring>& lines) {
  const RegKey key = RegKey::Open(root, path, KEY_READ, view);
  if (key.error() == ERROR_FILE_NOT_FOUND) return;
  lines.push_back(key ? path : path + L" (unreadable)");
  key.EnumValues([&](const std::wstring& name, const RegValue& value) {
    // A DWORD of 2 named "N" under "A" reads "A [N] 4: 2 0 0 0": the type, then the bytes in
    // decimal.
    std::wstring line = Concat(path, L" [", name, L"] ", std::to_wstring(value.type), L":");
    // Unsigned bytes keep 255 from showing as -1.
    for (const unsigned char byte : value.data) line += L' ' + std::to_wstring(byte);
    lines.push_back(line);
    return true;
  });
  key.EnumSubKeys([&](const std::wstring& name) {
    AddLines(root, AppendPathName(path, name), view, lines);
    return true;
  });
}

}  // namespace

RegValue TextValue(std::wstring_view text, DWORD type) {
  // The terminator belongs to the stored data, so "ab" takes three characters, or six bytes.
  const std::wstring terminated = std::wstring(text) + L'\0';
  return {type, std::string(reinterpret_cast<const char*>(terminated.data()),
                            terminated.size() * sizeof(wchar_t))};
}

RegValue DwordValue(uint32_t number) {
  return {REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)};
}

std::vector<std::wstring> DumpKeyTree(HKEY root, const std::wstring& path, RegView view) {
  std::vector<std::wstring> lines;
  AddLines(root, path, view, lines);
  // Makes the result independent of the order in which the registry lists its entries.
  std::ranges::sort(lines);
  return lines;
}

bool CanReadByBackup(HKEY root, const std::wstring& path) {
  TOKEN_PRIVILEGES backup{.PrivilegeCount = 1, .Privileges = {{{}, SE_PRIVILEGE_ENABLED}}};
  TOKEN_PRIVILEGES former{};
  DWORD size = 0;
  UniqueHandle token;
  // `AdjustTokenPrivileges` reports success even if the token lacks the privilege. Only the last
  // error tells, so it is checked as well, straight after the call.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put()) ||
      !LookupPrivilegeValueW(nullptr, SE_BACKUP_NAME, &backup.Privileges[0].Luid) ||
      !AdjustTokenPrivileges(token.get(), FALSE, &backup, sizeof former, &former, &size) ||
      GetLastError() != ERROR_SUCCESS) {
    return false;
  }
  UniqueKey key;
  // With this option the backup privilege, not the key's access list, decides about reading.
  const bool opened = RegOpenKeyExW(root, path.c_str(), REG_OPTION_BACKUP_RESTORE, KEY_READ,
                                    key.put()) == ERROR_SUCCESS;
  // `former` lists only what the call changed. If the privilege was on already, the count is 0 and
  // it stays on.
  if (former.PrivilegeCount != 0)
    AdjustTokenPrivileges(token.get(), FALSE, &former, 0, nullptr, nullptr);
  return opened;
}

TestKey::TestKey(HKEY root, std::wstring path, RegView view)
    : root_(root), path_(std::move(path)), view_(view) {
  // An earlier run that was cut short may have left the key behind; deleting it first makes the
  // new one empty.
  DeleteRegKeyTree(root_, path_, view_);
  Create({});
}

TestKey::~TestKey() { DeleteRegKeyTree(root_, path_, view_); }

std::wstring TestKey::Path(std::wstring_view subkey) const {
  return subkey.empty() ? path_ : AppendPathName(path_, subkey);
}

RegKey TestKey::Create(std::wstring_view subkey) const {
  // Opens the key if it exists, so repeated calls for one subkey keep its contents.
  RegKey key = RegKey::Create(root_, Path(subkey), KEY_ALL_ACCESS, view_);
  Require(static_cast<bool>(key), Path(subkey));
  return key;
}

void TestKey::Set(std::wstring_view subkey, const std::wstring& name, const RegValue& value) const {
  Require(Create(subkey).Write(name, value) == ERROR_SUCCESS, name);
}

void TestKey::SetWithZeroInName(std::wstring_view subkey, std::wstring name,
                                const RegValue& value) const {
  using SetValue = NTSTATUS(NTAPI*)(HKEY, UNICODE_STRING*, ULONG, ULONG, const void*, ULONG);
  const auto set_value = FindExport<SetValue>(GetModuleHandleW(L"ntdll.dll"), "NtSetValueKey");
  // The native call takes a counted name, in bytes: three characters with a zero in the middle
  // count as 6. A Win32 function would stop at the zero.
  const auto size = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  UNICODE_STRING counted_name{size, size, name.data()};
  Require(NT_SUCCESS(set_value(Create(subkey).get(), &counted_name, 0, value.type,
                               value.data.data(), value.data.size())),
          name);
}

std::optional<RegValue> TestKey::Get(std::wstring_view subkey, const std::wstring& name) const {
  return RegQueryStringValue(root_, Path(subkey), name, view_);
}

bool TestKey::Exists(std::wstring_view subkey) const {
  // Only "not found" means absent, so a key that denies access still exists. The option opens a
  // link itself, so one whose target is gone counts too.
  return RegKey::Open(root_, Path(subkey), KEY_READ, view_, REG_OPTION_OPEN_LINK).error() !=
         ERROR_FILE_NOT_FOUND;
}

void TestKey::Deny(std::wstring_view subkey, REGSAM rights) const {
  wchar_t text[MAX_PATH];
  // Rights of 1 give "D:(D;;0x1;;;WD)(A;;KA;;;WD)". Entries are checked in order, so the denial
  // must stand first to win over the full access after it.
  wsprintfW(text, L"D:(D;;0x%x;;;WD)(A;;KA;;;WD)", rights);
  SetAccessList(subkey, text);
}

void TestKey::SetAccessList(std::wstring_view subkey, const std::wstring& text) const {
  UniqueLocal<PSECURITY_DESCRIPTOR> descriptor;
  Require(ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                               descriptor.put(), nullptr) &&
              RegSetKeySecurity(Create(subkey).get(), DACL_SECURITY_INFORMATION,
                                descriptor.get()) == ERROR_SUCCESS,
          Path(subkey));
}

std::wstring TestKey::AccessList(std::wstring_view subkey) const {
  const RegKey key = RegKey::Open(root_, Path(subkey), READ_CONTROL, view_, REG_OPTION_OPEN_LINK);
  // A descriptor above 4096 bytes does not fit, and the call then throws.
  std::string descriptor(4096, '\0');
  DWORD size = descriptor.size();
  UniqueLocal<wchar_t*> text;
  Require(
      RegGetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, descriptor.data(), &size) ==
              ERROR_SUCCESS &&
          ConvertSecurityDescriptorToStringSecurityDescriptorW(
              descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, text.put(), nullptr),
      Path(subkey));
  return text.get();
}

void TestKey::Link(std::wstring_view subkey, const TestKey& target,
                   std::wstring_view target_subkey) const {
  // A link must hold the kernel's name of its target, not a path below a root such as HKLM, so the
  // target is opened and asked for it.
  const auto target_name = GetRealKeyName(
      RegKey::Open(target.root_, target.Path(target_subkey), READ_CONTROL, target.view_).get());
  Require(target_name.has_value(), target.Path(target_subkey));
  // The key becomes a link at its creation through this option; the value set below only says
  // where it leads.
  const RegKey link = RegKey::Create(root_, Path(subkey), KEY_SET_VALUE | KEY_CREATE_LINK, view_,
                                     REG_OPTION_CREATE_LINK);
  // The name of the target goes without a terminator.
  Require(link && RegSetValueExW(link.get(), L"SymbolicLinkValue", 0, REG_LINK,
                                 reinterpret_cast<const BYTE*>(target_name->data()),
                                 target_name->size() * sizeof(wchar_t)) == ERROR_SUCCESS,
          Path(subkey));
}

OtherUserProfile::OtherUserProfile(std::wstring_view folder)
    : TestKey(
          HKEY_LOCAL_MACHINE,
          L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-21-7-7-7-1001") {
  // The base class has made the profile's key by now, and its destructor removes it together with
  // this value.
  Set({}, L"ProfileImagePath", TextValue(folder, REG_EXPAND_SZ));
}

}  // namespace zjunksweep

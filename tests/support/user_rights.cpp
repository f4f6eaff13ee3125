/*
 * Answers a module's access checks with rights that a test chooses, by replacing functions in the
 * module's import table. The replacements have the fixed signatures of Windows functions and no
 * room for a context, so tests and hooks share the variables at namespace scope. For rights by
 * path or by key, one hook notes whose access list the module reads, and the AccessCheck hook then
 * answers for what was noted. The reading must therefore come before the check, and two living
 * objects of one class would overwrite each other's state.
 */
#include "support/user_rights.h"

#include <aclapi.h>
#include <sddl.h>

#include <map>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/files/removal.h"
#include "core/platform/modules.h"
#include "core/platform/unique_resource.h"
#include "core/registry/real_key_name.h"

namespace zjunksweep {
namespace {

// DELETE and FILE_DELETE_CHILD are in none of the three generic masks, which is what refuses
// deletion here. The check as a whole still succeeds, so a caller sees the refusal only by looking
// at the granted mask.
BOOL WINAPI GrantAllButDeletion(PSECURITY_DESCRIPTOR /*descriptor*/, HANDLE /*token*/,
                                DWORD /*wanted*/, PGENERIC_MAPPING /*mapping*/,
                                PPRIVILEGE_SET /*privileges*/, LPDWORD /*privileges_size*/,
                                LPDWORD granted, LPBOOL is_granted) {
  *granted = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE;
  *is_granted = TRUE;
  return TRUE;
}

// Set by the constructor of UserRightsByPath and emptied by its destructor.
UserRightsByPath::Rights rights_by_path;
// Holds the latest reading alone, so a check is answered for the access list that was read last
// before it.
std::wstring described_path;
// What the hooks replaced, which a hook of the test program itself must call.
decltype(&GetNamedSecurityInfoW) named_security_info = GetNamedSecurityInfoW;
decltype(&GetSecurityInfo) handle_security_info = GetSecurityInfo;

// As "C:\\folder\\name", whatever name it was opened by.
std::wstring GetOpenedPath(HANDLE object) {
  using GetFinalPathFunction = DWORD(WINAPI*)(HANDLE file, wchar_t * path, DWORD size, DWORD flags);
  // Looked up by name because the kernel32.dll of Windows XP has no such export, and a static
  // import would keep the program from starting there. The static keeps the result for later
  // calls.
  static const auto get_final_path = FindExport<GetFinalPathFunction>(
      GetModuleHandleW(L"kernel32.dll"), "GetFinalPathNameByHandleW");
  wchar_t path[MAX_PATH * 2] = {};
  const DWORD size = get_final_path(object, path, MAX_PATH * 2, 0);
  // A result that fits is a length below 520 without the final null. A buffer that is too small
  // gives the needed size instead, and a failure gives 0, so both end as an empty path.
  std::wstring opened(path, size < MAX_PATH * 2 ? size : 0);
  constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
  return opened.starts_with(kLongPrefix) ? opened.substr(kLongPrefix.size()) : opened;
}

// Passes the call on unchanged after noting the path, so the module still gets a real descriptor
// and status. The backup flag is what lets CreateFileW open a folder.
DWORD WINAPI GetNamedSecurityInfoNoting(const wchar_t* path, SE_OBJECT_TYPE type,
                                        SECURITY_INFORMATION wanted, PSID* owner, PSID* group,
                                        PACL* dacl, PACL* sacl, PSECURITY_DESCRIPTOR* descriptor) {
  // What the path leads to, which for a name such as "con.tmp" is a device.
  const UniqueHandle object(CreateFileW(path, READ_CONTROL, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  // An object that cannot be opened is described by the name that the module used.
  described_path = object ? GetOpenedPath(object.get()) : path;
  return named_security_info(path, type, wanted, owner, group, dacl, sacl, descriptor);
}

DWORD WINAPI GetSecurityInfoNoting(HANDLE object, SE_OBJECT_TYPE type, SECURITY_INFORMATION wanted,
                                   PSID* owner, PSID* group, PACL* dacl, PACL* sacl,
                                   PSECURITY_DESCRIPTOR* descriptor) {
  described_path = GetOpenedPath(object);
  return handle_security_info(object, type, wanted, owner, group, dacl, sacl, descriptor);
}

// Hands over the mask from the test's function without comparing it with the wanted rights.
// FILE_GENERIC_READ thus counts as granted even if DELETE was wanted, and only a mask of 0 is a
// refusal.
BOOL WINAPI GrantByPath(PSECURITY_DESCRIPTOR /*descriptor*/, HANDLE /*token*/, DWORD /*wanted*/,
                        PGENERIC_MAPPING /*mapping*/, PPRIVILEGE_SET /*privileges*/,
                        LPDWORD /*privileges_size*/, LPDWORD granted, LPBOOL is_granted) {
  *granted = rights_by_path(described_path);
  *is_granted = *granted != 0;
  return TRUE;
}

UserRightsByKey::Rights rights_by_key;
// The name of the key whose access list each buffer holds.
std::map<const void*, std::wstring> described_keys;
// Outlives the UserRightsByKey object and is cleared when the next one is made, so a test can
// still read it after the hooks are gone.
std::vector<std::wstring> asked_keys;

LSTATUS WINAPI RegGetKeySecurityNoting(HKEY key, SECURITY_INFORMATION wanted,
                                       PSECURITY_DESCRIPTOR descriptor, DWORD* size) {
  const LSTATUS status = RegGetKeySecurity(key, wanted, descriptor, size);
  // A call that only asks for the size passes no buffer, and a failed one fills none, so neither
  // is noted. A buffer used again for another key takes the later name. A key without a known name
  // is noted as empty text, which still sends its check to the test's function.
  if (status == ERROR_SUCCESS && descriptor != nullptr)
    described_keys[descriptor] = GetRealKeyName(key).value_or(L"");
  return status;
}

BOOL WINAPI GrantByKey(PSECURITY_DESCRIPTOR descriptor, HANDLE token, DWORD wanted,
                       PGENERIC_MAPPING mapping, PPRIVILEGE_SET privileges, LPDWORD privileges_size,
                       LPDWORD granted, LPBOOL is_granted) {
  // The buffer's address ties the two hooks together: a copy of the descriptor at another address
  // goes to the real AccessCheck.
  const auto described = described_keys.find(descriptor);
  if (described == described_keys.end()) {
    return AccessCheck(descriptor, token, wanted, mapping, privileges, privileges_size, granted,
                       is_granted);
  }
  // A key that is checked twice is listed twice.
  asked_keys.push_back(described->second);
  *granted = rights_by_key(described->second);
  *is_granted = *granted != 0;
  return TRUE;
}

std::optional<NoLinkedToken::CheckedToken> checked_token;

// As Windows XP, which knows no elevation.
BOOL WINAPI GetTokenInformationOfXp(HANDLE token, TOKEN_INFORMATION_CLASS kind, void* data,
                                    DWORD size, DWORD* returned) {
  // Other kinds, such as the groups and privileges, still come from the system.
  if (kind == TokenElevationType || kind == TokenLinkedToken) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return GetTokenInformation(token, kind, data, size, returned);
}

// Asks twice: the first call has no buffer and only yields the size, the second fills a buffer of
// that size. The result is empty if either fails.
std::vector<BYTE> ReadTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
  DWORD size = 0;
  GetTokenInformation(token, kind, nullptr, 0, &size);
  std::vector<BYTE> data(size);
  if (size == 0 || !GetTokenInformation(token, kind, data.data(), size, &size)) data.clear();
  return data;
}

NoLinkedToken::CheckedToken Inspect(HANDLE token) {
  NoLinkedToken::CheckedToken inspected;
  PSID administrators = nullptr;
  // The well-known SID of the built-in Administrators group, which is the same on every machine
  // and in every language.
  ConvertStringSidToSidW(L"S-1-5-32-544", &administrators);
  const std::vector<BYTE> groups = ReadTokenInformation(token, TokenGroups);
  inspected.is_administrator = false;
  if (!groups.empty()) {
    const auto* list = reinterpret_cast<const TOKEN_GROUPS*>(groups.data());
    for (DWORD index = 0; index < list->GroupCount; ++index) {
      const SID_AND_ATTRIBUTES& group = list->Groups[index];
      // A filtered token still lists the group, but for denying only and without SE_GROUP_ENABLED,
      // so finding the SID is not enough.
      if (EqualSid(group.Sid, administrators) && (group.Attributes & SE_GROUP_ENABLED) != 0)
        inspected.is_administrator = true;
    }
  }
  // ConvertStringSidToSidW allocates the SID with LocalAlloc and leaves it to the caller to free.
  LocalFree(administrators);
  const std::vector<BYTE> privileges = ReadTokenInformation(token, TokenPrivileges);
  if (!privileges.empty())
    inspected.privilege_count =
        reinterpret_cast<const TOKEN_PRIVILEGES*>(privileges.data())->PrivilegeCount;
  return inspected;
}

BOOL WINAPI NoteTokenAndGrant(PSECURITY_DESCRIPTOR /*descriptor*/, HANDLE token, DWORD /*wanted*/,
                              PGENERIC_MAPPING /*mapping*/, PPRIVILEGE_SET /*privileges*/,
                              LPDWORD /*privileges_size*/, LPDWORD granted, LPBOOL is_granted) {
  // Keeps facts about the token and not its handle, so they can be read after the module has
  // closed it.
  checked_token = Inspect(token);
  *granted = FILE_ALL_ACCESS;
  *is_granted = TRUE;
  return TRUE;
}

}  // namespace

NoLinkedToken::NoLinkedToken(HMODULE module)
    : elevation_hook_(module, "GetTokenInformation", GetTokenInformationOfXp),
      check_hook_(module, "AccessCheck", NoteTokenAndGrant) {
  // Drops what an earlier object noted, so that last_checked() stays empty until this module's
  // first check.
  checked_token.reset();
}

std::optional<NoLinkedToken::CheckedToken> NoLinkedToken::last_checked() { return checked_token; }

UserRightsByPath::UserRightsByPath(HMODULE module, Rights rights)
    : descriptor_hook_(module, "GetNamedSecurityInfoW", GetNamedSecurityInfoNoting),
      check_hook_(module, "AccessCheck", GrantByPath) {
  // The hooks are in place before this line runs, so the module must not check access until the
  // constructor is done.
  rights_by_path = std::move(rights);
  named_security_info =
      descriptor_hook_.original<std::remove_pointer_t<decltype(named_security_info)>>();
  // A module that reads no access list of an open file imports nothing for it.
  try {
    // If this throws, the optional stays empty and handle_security_info keeps its value.
    handle_descriptor_hook_.emplace(module, "GetSecurityInfo", GetSecurityInfoNoting);
    handle_security_info =
        handle_descriptor_hook_->original<std::remove_pointer_t<decltype(handle_security_info)>>();
  } catch (const std::runtime_error&) {
  }
}

// Lets go of the test's function, which may refer to locals of the test.
UserRightsByPath::~UserRightsByPath() { rights_by_path = nullptr; }

UserRightsByKey::UserRightsByKey(HMODULE module, Rights rights)
    : descriptor_hook_(module, "RegGetKeySecurity", RegGetKeySecurityNoting),
      check_hook_(module, "AccessCheck", GrantByKey) {
  rights_by_key = std::move(rights);
  asked_keys.clear();
}

UserRightsByKey::~UserRightsByKey() {
  rights_by_key = nullptr;
  // The heap may hand out the same addresses again, and a name left here would then be taken for
  // that of an unrelated buffer.
  described_keys.clear();
}

std::vector<std::wstring> UserRightsByKey::asked() { return asked_keys; }

UserMayNotDelete::UserMayNotDelete(HMODULE module)
    : hook_(module, "AccessCheck", GrantAllButDeletion) {}

}  // namespace zjunksweep

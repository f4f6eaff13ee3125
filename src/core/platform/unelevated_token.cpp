#include "core/platform/unelevated_token.h"

#include <sddl.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace zjunksweep {
namespace {

// An ordinary user's rights: the administrators and the system count only to deny, and no privilege
// holds.
UniqueHandle RestrictToOrdinaryUser(HANDLE token) {
  UniqueLocal<PSID> administrators;
  UniqueLocal<PSID> system;
  if (!ConvertStringSidToSidW(L"S-1-5-32-544", administrators.put()) ||
      !ConvertStringSidToSidW(L"S-1-5-18", system.put())) {
    return {};
  }
  SID_AND_ATTRIBUTES deny_only[] = {{administrators.get(), 0}, {system.get(), 0}};
  // Named one by one as well, since not every system drops them all by the flag alone.
  DWORD size = 0;
  GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
  std::vector<BYTE> held(std::max<DWORD>(size, sizeof(TOKEN_PRIVILEGES)));
  auto* privileges = reinterpret_cast<TOKEN_PRIVILEGES*>(held.data());
  if (!GetTokenInformation(token, TokenPrivileges, privileges, size, &size)) return {};
  UniqueHandle restricted;
  if (!CreateRestrictedToken(token, DISABLE_MAX_PRIVILEGE, std::size(deny_only), deny_only,
                             privileges->PrivilegeCount, privileges->Privileges, 0, nullptr,
                             restricted.put())) {
    return {};
  }
  UniqueHandle checked;
  DuplicateToken(restricted.get(), SecurityIdentification, checked.put());
  return checked;
}

}  // namespace

UniqueHandle OpenUnelevatedToken() {
  UniqueHandle process;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, process.put()))
    return {};
  TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
  DWORD size = 0;
  TOKEN_LINKED_TOKEN linked{};
  if (GetTokenInformation(process.get(), TokenElevationType, &type, sizeof type, &size) &&
      type == TokenElevationTypeFull &&
      GetTokenInformation(process.get(), TokenLinkedToken, &linked, sizeof linked, &size)) {
    return UniqueHandle(linked.LinkedToken);
  }
  return RestrictToOrdinaryUser(process.get());
}

std::optional<ACCESS_MASK> GetGrantedRights(HANDLE token, PSECURITY_DESCRIPTOR descriptor,
                                            GENERIC_MAPPING mapping) {
  PRIVILEGE_SET privileges;
  DWORD privileges_size = sizeof privileges;
  DWORD granted = 0;
  BOOL is_granted = FALSE;
  if (!AccessCheck(descriptor, token, MAXIMUM_ALLOWED, &mapping, &privileges, &privileges_size,
                   &granted, &is_granted)) {
    return std::nullopt;
  }
  return is_granted ? granted : 0;
}

}  // namespace zjunksweep

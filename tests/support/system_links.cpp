#include "support/system_links.h"

#include <aclapi.h>
#include <sddl.h>

#include "core/platform/unique_resource.h"

namespace zjunksweep {
namespace {

int query_count = 0;

PSID GetLocalSystemSid() {
  static const UniqueLocal<PSID> sid = [] {
    UniqueLocal<PSID> made;
    ConvertStringSidToSidW(L"S-1-5-18", made.put());
    return made;
  }();
  return sid.get();
}

DWORD WINAPI AnswerLocalSystem(HANDLE /*object*/, SE_OBJECT_TYPE /*type*/,
                               SECURITY_INFORMATION /*wanted*/, PSID* owner, PSID* /*group*/,
                               PACL* /*dacl*/, PACL* /*sacl*/, PSECURITY_DESCRIPTOR* descriptor) {
  ++query_count;
  if (owner != nullptr) *owner = GetLocalSystemSid();
  // The caller frees it.
  *descriptor = LocalAlloc(LMEM_FIXED, 1);
  return ERROR_SUCCESS;
}

}  // namespace

SystemOwnedLinks::SystemOwnedLinks(HMODULE module)
    : hook_(module, "GetSecurityInfo", AnswerLocalSystem) {
  query_count = 0;
}

int SystemOwnedLinks::queries() { return query_count; }

}  // namespace zjunksweep

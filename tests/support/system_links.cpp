#include "support/system_links.h"

#include <aclapi.h>
#include <sddl.h>

#include <type_traits>

#include "core/text/strings.h"

namespace zjunksweep {
namespace {

int query_count = 0;
std::wstring answered_descriptor;
decltype(&GetSecurityInfo) original_security_info = GetSecurityInfo;

DWORD WINAPI AnswerLocalSystem(HANDLE object, SE_OBJECT_TYPE type, SECURITY_INFORMATION wanted,
                               PSID* owner, PSID* group, PACL* dacl, PACL* sacl,
                               PSECURITY_DESCRIPTOR* descriptor) {
  // The judgement of a link asks for its owner; that of the user's rights, which is none of a
  // link's, asks for the whole descriptor alone.
  if (owner == nullptr)
    return original_security_info(object, type, wanted, owner, group, dacl, sacl, descriptor);
  ++query_count;
  // The caller frees it, and the owner and the access list point into it.
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(answered_descriptor.c_str(),
                                                            SDDL_REVISION_1, descriptor, nullptr)) {
    return GetLastError();
  }
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  if (owner != nullptr) GetSecurityDescriptorOwner(*descriptor, owner, &defaulted);
  if (dacl != nullptr &&
      (!GetSecurityDescriptorDacl(*descriptor, &present, dacl, &defaulted) || !present)) {
    *dacl = nullptr;
  }
  return ERROR_SUCCESS;
}

}  // namespace

SystemOwnedLinks::SystemOwnedLinks(HMODULE module, std::wstring_view access)
    : hook_(module, "GetSecurityInfo", AnswerLocalSystem) {
  query_count = 0;
  answered_descriptor = Concat(L"O:SY", access);
  original_security_info =
      hook_.original<std::remove_pointer_t<decltype(original_security_info)>>();
}

int SystemOwnedLinks::queries() { return query_count; }

}  // namespace zjunksweep

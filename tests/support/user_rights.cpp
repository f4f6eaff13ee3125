#include "support/user_rights.h"

namespace zjunksweep {
namespace {

BOOL WINAPI GrantAllButDeletion(PSECURITY_DESCRIPTOR /*descriptor*/, HANDLE /*token*/,
                                DWORD /*wanted*/, PGENERIC_MAPPING /*mapping*/,
                                PPRIVILEGE_SET /*privileges*/, LPDWORD /*privileges_size*/,
                                LPDWORD granted, LPBOOL is_granted) {
  *granted = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE;
  *is_granted = TRUE;
  return TRUE;
}

}  // namespace

UserMayNotDelete::UserMayNotDelete(HMODULE module)
    : hook_(module, "AccessCheck", GrantAllButDeletion) {}

}  // namespace zjunksweep

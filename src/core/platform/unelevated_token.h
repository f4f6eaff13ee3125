// The rights of the user whose programs run here unelevated. The library runs elevated, so what
// such a program wrote may lead only to what its user could change anyway.
#pragma once

#include "core/platform/win32.h"

#include <optional>

#include "core/platform/unique_resource.h"

namespace zjunksweep {

// The token of the user's unelevated programs: the linked one of an elevated process. Without one,
// as on Windows XP, with UAC off or in a host that runs as LocalSystem, the process's own cut down
// to an ordinary user's, since its own rights would pass every check. Empty when it cannot be had.
UniqueHandle OpenUnelevatedToken();

// What `token` may do with an object that `descriptor` guards, which holds the object's owner,
// group and access list; `mapping` gives the object's generic rights. Nothing when the check
// cannot be made.
std::optional<ACCESS_MASK> GetGrantedRights(HANDLE token, PSECURITY_DESCRIPTOR descriptor,
                                            GENERIC_MAPPING mapping);

}  // namespace zjunksweep

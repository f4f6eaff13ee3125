// What the user whose programs run here unelevated may do with a key of a user's hive. The library
// runs elevated, so a key there that its access list keeps from the user, such as the policies
// that the system owns, must not be removed for the user: the user could then make it anew, as
// its owner.
#pragma once

#include "core/platform/win32.h"

#include <string>

#include "core/registry/reg_key.h"

namespace zjunksweep {

enum class UserKeyChange {
  kRemoveTree,    // DELETE on the key and on every key below it
  kRemoveValues,  // KEY_SET_VALUE on the key
};

// Whether that user could make the change to the key that `path` names below `root`, opened as
// `OpenKeyToChange` does. True for a key that does not lie in a user's hive, and for one that is
// missing; false when it cannot be told.
bool MayUserChangeKey(HKEY root, const std::wstring& path, RegView view, UserKeyChange change);
// The same for a key that is held open, itself when it is a link. False for one that is gone.
bool MayUserChangeHeldKey(const RegKey& key, RegView view, UserKeyChange change);

// Whether that user has these rights on the key, which must have READ_CONTROL. True for a key that
// does not lie in a user's hive.
bool MayUserDo(HKEY key, ACCESS_MASK wanted);

}  // namespace zjunksweep

// Which folder links a scan may be led through.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/text/letter_case.h"

namespace zjunksweep {

// Windows makes folder links of its own, such as "C:\Documents and Settings", and rules are
// written for them. Anyone may put a link where a rule looks, in a folder that they may write, and
// lead an elevated clean into another user's files or the system's folders. So only the links that
// the system or an administrator owns are passed.
class LinkOwners {
 public:
  // The first folder link on the way to `path`, from its drive's root to the path itself, that
  // someone else owns; empty when there is none. Each folder is looked at once in this object's
  // life, and each such link is logged once.
  std::wstring FindForeignLink(std::wstring_view path);

 private:
  bool IsForeignLink(std::wstring_view folder);

  std::unordered_map<std::wstring, bool, HashNoCase, EqualNoCase> foreign_by_folder_;
};

// Whether LocalSystem, the Administrators group or TrustedInstaller owns the link itself, whatever
// it leads to. False when the owner cannot be read.
bool IsOwnedByAdministration(const std::wstring& link);

}  // namespace zjunksweep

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
// the system alone controls are passed.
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

// Whether the system alone controls the link itself, whatever it leads to: LocalSystem, the
// Administrators group or TrustedInstaller owns it, and its access list lets nobody else write its
// data or attributes, delete it, or change its access list or owner. Windows gives the user full
// control of some of its own links, which the user may then point elsewhere. False when the owner
// or the access list cannot be read.
bool IsControlledByAdministration(const std::wstring& link);

}  // namespace zjunksweep

// Which folder links a scan may be led through.
#pragma once

#include "core/platform/win32.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/files/file_identity.h"
#include "core/text/letter_case.h"

namespace zjunksweep {

// Windows makes folder links of its own, such as "C:\Documents and Settings", and rules are
// written for them. Anyone may put a link where a rule looks, in a folder that they may write, and
// lead an elevated clean into another user's files or the system's folders. So only the links that
// the system alone controls are passed.
class LinkOwners {
 public:
  // The first folder link on the way to `path`, from its drive's root to the path itself, that
  // the system does not alone control; empty when there is none. A link is judged again only when
  // it is another link or leads to another folder than when it was last judged, and each link that
  // is refused is logged once.
  std::wstring FindForeignLink(std::wstring_view path);

  // The link at `folder` as it was when it was last judged, when it passed.
  std::optional<LinkIdentity> FindPassedLink(std::wstring_view folder) const;

 private:
  struct Judgement {
    std::optional<LinkIdentity> identity;
    bool is_foreign = true;
  };

  bool IsForeignLink(std::wstring_view folder);

  std::unordered_map<std::wstring, Judgement, HashNoCase, EqualNoCase> judged_by_folder_;
};

// Whether the system alone controls the link itself, whatever it leads to: LocalSystem, the
// Administrators group or TrustedInstaller owns it, and its access list lets nobody else write its
// data or attributes, delete it, or change its access list or owner. Windows gives the user full
// control of some of its own links, which the user may then point elsewhere. False when the owner
// or the access list cannot be read through `link`, a handle to the link itself.
bool IsControlledByAdministration(HANDLE link);

}  // namespace zjunksweep

#pragma once

#include "core/platform/win32.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/files/file_identity.h"
#include "core/files/link_owners.h"
#include "core/text/letter_case.h"

namespace zjunksweep {

// Between a scan and its clean, anyone may put a folder link in the place of a scanned folder, or
// point a link elsewhere, and the listed paths would then name someone else's files. This tells the
// links that a scan was led through by its own starting path from any other.
class LinkWatch {
 public:
  // At the scan: accepts the start of a walk and the folders above it, where they are links. False,
  // accepting nothing, when `owners` finds one of them to be someone else's: the start then names
  // nothing.
  [[nodiscard]] bool AcceptLinksOf(std::wstring_view start, LinkOwners& owners);

  // Whether the folder itself is a link that is not one that was accepted, leading where it led
  // then. `held_link` is a handle to the folder itself.
  bool IsNewLink(std::wstring_view folder, HANDLE held_link) const;

 private:
  std::unordered_map<std::wstring, LinkIdentity, HashNoCase, EqualNoCase> accepted_links_;
};

bool IsFolderLinkPath(std::wstring_view path);

// Without separators at its end. Empty when only a drive's root is left, which cannot be a link.
std::wstring_view FolderAbove(std::wstring_view path);

}  // namespace zjunksweep

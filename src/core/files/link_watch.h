#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "core/text/letter_case.h"

namespace zjunksweep {

// Between a scan and its clean, anyone may put a folder link in the place of a scanned folder, and
// the listed paths would then name someone else's files. This tells such links from those that a
// scan was led through by its own starting path.
class LinkWatch {
 public:
  // At the scan: accepts the start of a walk and the folders above it, where they are links.
  void AcceptLinksOf(std::wstring_view start);

  // At the clean: whether a folder above the path is a link that was not accepted. A folder that is
  // found in order is not looked at again until `ForgetChecks`.
  bool IsBehindNewLink(std::wstring_view path);
  void ForgetChecks() { checked_folders_.clear(); }

 private:
  using PathSet = std::unordered_set<std::wstring, HashNoCase, EqualNoCase>;

  PathSet accepted_links_;
  PathSet checked_folders_;
};

}  // namespace zjunksweep

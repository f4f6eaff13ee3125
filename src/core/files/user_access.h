// What the user whose programs run here unelevated may do with a file or folder. The library runs
// elevated, so a text that such a program wrote may name only what its user could change anyway.
// Without an unelevated token of that user, the process's own stands in, restricted to an ordinary
// user's rights.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/text/letter_case.h"

namespace zjunksweep {

// Whether that user may delete the folder or what lies in it. A folder that is not there yet is the
// user's when the user could make it in the nearest folder above that is. False when it cannot be
// told.
bool CanUserDeleteIn(const std::wstring& folder);

// Whether that user may change the file: write it, delete it, or replace it through its folder.
// True when it cannot be told.
bool MayUserWrite(const std::wstring& file);

// Whether that user could remove the entries that walks list: by deleting what their folder holds,
// or each entry itself. False when it cannot be told. Each folder is asked once.
class UserRemovals {
 public:
  bool MayRemove(std::wstring_view folder, std::wstring_view name);

 private:
  std::unordered_map<std::wstring, bool, HashNoCase, EqualNoCase> may_delete_children_;
};

}  // namespace zjunksweep

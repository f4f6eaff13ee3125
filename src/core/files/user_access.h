// What the user whose programs run here unelevated may do with a file or folder. The library runs
// elevated, so a text that such a program wrote may name only what its user could change anyway.
// Without an unelevated token of that user, the process's own stands in, restricted to an ordinary
// user's rights.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/platform/unique_resource.h"
#include "core/text/letter_case.h"

namespace zjunksweep {

// Whether that user may delete the folder or what lies in it. A folder that is not there yet is the
// user's when the user could make it in the nearest folder above that is. False when it cannot be
// told.
bool CanUserDeleteIn(const std::wstring& folder);

// Whether that user could remove the file or folder itself: with DELETE on it, or FILE_DELETE_CHILD
// on the folder that holds it. One that is not there yet is the user's when the user could make it
// in the nearest folder above that is. False when it cannot be told.
bool MayUserRemove(const std::wstring& path);

// Whether that user could change what the file holds, and so whether a text read from it is the
// user's: by writing it, deleting it, or replacing it through any folder above it up to the drive's
// root, a folder that the user may rename or remove (DELETE on it with the right to add a folder
// beside it, FILE_DELETE_CHILD on its parent) or whose access list or owner the user may change.
// The owner of a folder is granted the change of its access list. True when it cannot be told.
bool MayUserWrite(const std::wstring& file);

// Whether that user could remove the entries that walks list: by deleting what their folder holds,
// or each entry itself. An entry's access list is read from the entry opened by its name inside
// its folder, as a clean removes it, since a name such as "CON" means another object in a path.
// False when it cannot be told. Each folder is asked once.
class UserRemovals {
 public:
  bool MayRemove(std::wstring_view folder, std::wstring_view name);

 private:
  // Null when it cannot be opened.
  HANDLE OpenFolder(std::wstring_view folder);

  std::unordered_map<std::wstring, bool, HashNoCase, EqualNoCase> may_delete_children_;
  // The last folder whose entries were looked at, which a walk asks about in runs.
  std::wstring open_path_;
  UniqueHandle open_folder_;
};

}  // namespace zjunksweep

// What the user whose programs run here unelevated may do with a file or folder. The library runs
// elevated, so a text that such a program wrote may name only what its user could change anyway.
// Without an unelevated token of that user, the process's own stands in, restricted to an ordinary
// user's rights.
#pragma once

#include <string>

namespace zjunksweep {

// Whether that user may delete the folder or what lies in it. A folder that is not there yet is the
// user's when the user could make it in the nearest folder above that is. False when it cannot be
// told.
bool CanUserDeleteIn(const std::wstring& folder);

// Whether that user may change the file: write it, delete it, or replace it through its folder.
// True when it cannot be told.
bool MayUserWrite(const std::wstring& file);

// Whether that user may delete what the folder holds, or the file or folder itself. False when it
// cannot be told.
bool MayUserDeleteChildrenOf(const std::wstring& folder);
bool MayUserDelete(const std::wstring& path);

}  // namespace zjunksweep

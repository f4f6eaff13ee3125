// What the user whose programs run here unelevated may do with a file or folder. The library runs
// elevated, so a text that such a program wrote may name only what its user could change anyway.
#pragma once

#include <string>

namespace zjunksweep {

// Whether that user may delete the folder or what lies in it. A folder that is not there yet is the
// user's when the user could make it in the nearest folder above that is. False when it cannot be
// told.
bool CanUserDeleteIn(const std::wstring& folder);

// Whether that user may change the file. True when it cannot be told.
bool MayUserWrite(const std::wstring& file);

}  // namespace zjunksweep

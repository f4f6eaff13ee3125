#pragma once

#include <string>

namespace zjunksweep {

// Whether the file has a valid Authenticode signature with the maker's name somewhere in a signer's
// chain. May be called from any thread.
bool IsSignedByMaker(const std::wstring& path);

}  // namespace zjunksweep

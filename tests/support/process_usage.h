// What this process holds, the DLL's share included.
#pragma once

#include <cstddef>

namespace zjunksweep {

size_t HeapBytesInUse();
size_t CountHandles();
size_t CountThreads();
size_t CountFreeThreadLocalSlots();
// Whether the calling thread holds a token of its own.
bool IsImpersonating();

}  // namespace zjunksweep

// The compiler's run-time library allocates a thread's record of its exceptions at the first throw,
// and ends the process when that fails, just when the throw is about memory. The linker sends its
// requests for the record here (see --wrap in CMakeLists.txt), where none needs memory.
#include "core/platform/win32.h"

#include <array>
#include <atomic>

namespace zjunksweep {
namespace {

// `__cxa_eh_globals` of the C++ binary interface.
struct ExceptionState {
  void* caught = nullptr;
  unsigned uncaught_count = 0;
};

// A place stays with its id. A thread ends with no exception in hand, so the next one to get the id
// finds the place as new.
struct Place {
  std::atomic<DWORD> thread_id = 0;
  ExceptionState state;
};

constinit std::array<Place, 256> places;

}  // namespace

extern "C" void* __real___cxa_get_globals();

extern "C" void* __wrap___cxa_get_globals() {
  const DWORD thread_id = GetCurrentThreadId();
  for (Place& place : places) {
    DWORD owner = 0;
    if (place.thread_id.compare_exchange_strong(owner, thread_id) || owner == thread_id)
      return &place.state;
  }
  return __real___cxa_get_globals();
}

extern "C" void* __wrap___cxa_get_globals_fast() { return __wrap___cxa_get_globals(); }

}  // namespace zjunksweep

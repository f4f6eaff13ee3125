/*
 * Measures the process's resources, so that a test can compare the figures before and after some
 * work. Each figure is a snapshot that other threads can change meanwhile.
 */
#include "support/process_usage.h"

#include "core/platform/win32.h"

#include <tlhelp32.h>

#include <vector>

#include "core/platform/unique_resource.h"

namespace zjunksweep {

size_t HeapBytesInUse() {
  // The first call only asks for the number of heaps, which sizes the vector.
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr));
  GetProcessHeaps(heaps.size(), heaps.data());
  size_t bytes = 0;
  for (const HANDLE heap : heaps) {
    // A zeroed entry starts the walk, which ends when `HeapWalk` fails.
    for (PROCESS_HEAP_ENTRY block{}; HeapWalk(heap, &block);) {
      if ((block.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) bytes += block.cbData + block.cbOverhead;
    }
  }
  return bytes;
}

// Wine keeps no count, but it hands out the lowest free values, which are multiples of four.
size_t CountHandles() {
  size_t count = 0;
  // Tries 1024 values; a handle above 4096 is not counted.
  for (uintptr_t value = 4; value <= 4096; value += 4) {
    DWORD flags = 0;
    count += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags);
  }
  return count;
}

size_t CountThreads() {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 thread{sizeof thread};
  size_t count = 0;
  for (BOOL more = Thread32First(snapshot.get(), &thread); more;
       more = Thread32Next(snapshot.get(), &thread)) {
    // The snapshot covers the threads of all processes, hence the filter.
    count += thread.th32OwnerProcessID == GetCurrentProcessId();
  }
  return count;
}

size_t CountFreeThreadLocalSlots() {
  std::vector<DWORD> slots;
  // Takes slots until none is left, then returns them all. Until then, another thread's `TlsAlloc`
  // fails.
  for (DWORD slot; (slot = TlsAlloc()) != TLS_OUT_OF_INDEXES;) slots.push_back(slot);
  for (const DWORD slot : slots) TlsFree(slot);
  return slots.size();
}

bool IsImpersonating() {
  UniqueHandle token;
  // Without a thread token the call fails, and so does any other error count as false.
  return OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, token.put());
}

}  // namespace zjunksweep

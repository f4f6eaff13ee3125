// Threads that run an object's `Run`. Only the object's owner touches the handle, so that nobody
// closes it under a wait.
#pragma once

#include "core/platform/win32.h"

#include <process.h>

#include "core/platform/dll_edge.h"
#include "core/platform/unique_resource.h"

namespace zjunksweep {

template <typename Object>
unsigned __stdcall MemberThreadEntry(void* object) {
  GuardEdge([&] { static_cast<Object*>(object)->Run(); });
  return 0;
}

// No handle when the thread could not be made. The object must live until the thread is joined.
template <typename Object>
UniqueHandle StartMemberThread(Object& object) {
  return UniqueHandle(reinterpret_cast<HANDLE>(
      _beginthreadex(nullptr, 0, MemberThreadEntry<Object>, &object, 0, nullptr)));
}

// Waits for the end of the thread, if there is one, and lets go of it.
inline void JoinThread(UniqueHandle& thread) {
  if (thread) WaitForSingleObject(thread.get(), INFINITE);
  thread.reset();
}

}  // namespace zjunksweep

#include "core/platform/structured_exceptions.h"

#include "core/platform/win32.h"

#include <csetjmp>

#include "core/platform/scope_exit.h"

namespace zjunksweep {
namespace {

// GCC has no __try, so this is linked into the thread's chain of handlers by hand.
struct HandlerFrame {
  void* outer;
  EXCEPTION_DISPOSITION(__cdecl* handler)(EXCEPTION_RECORD*, HandlerFrame*);
  std::jmp_buf escape;
};

// The jump unwinds the system's frames on its way.
EXCEPTION_DISPOSITION __cdecl Escape(EXCEPTION_RECORD* exception, HandlerFrame* frame) {
  if (!IS_UNWINDING(exception->ExceptionFlags)) std::longjmp(frame->escape, 1);
  return ExceptionContinueSearch;
}

void* GetInnermostHandler() {
  void* frame = nullptr;
  asm volatile("movl %%fs:0, %0" : "=r"(frame));
  return frame;
}

void SetInnermostHandler(void* frame) { asm volatile("movl %0, %%fs:0" : : "r"(frame) : "memory"); }

}  // namespace

void CatchStructuredExceptions(const std::function<void()>& body) {
  HandlerFrame frame{GetInnermostHandler(), Escape};
  SetInnermostHandler(&frame);
  const ScopeExit unlink([&] { SetInnermostHandler(frame.outer); });
  if (setjmp(frame.escape) == 0) body();
}

}  // namespace zjunksweep

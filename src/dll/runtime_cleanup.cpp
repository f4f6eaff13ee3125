// The compiler's run-time library never gives back its semaphores, its thread-local slot or its
// reserve for exceptions, so a host would lose them at every unload. The linker sends its requests
// through here (see --wrap in CMakeLists.txt), and the last destructor returns them. No other code
// in the library makes a semaphore or a thread-local slot.
#include "core/platform/win32.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <span>

namespace __gnu_cxx {
void __freeres();
}  // namespace __gnu_cxx

namespace zjunksweep {
namespace {

// Needs no constructor, since the run-time library starts before ours do.
template <typename Resource>
class Ledger {
 public:
  Resource Note(Resource resource) {
    if (const size_t index = count_++; index < resources_.size()) resources_[index] = resource;
    return resource;
  }

  std::span<const Resource> noted() const {
    return {resources_.data(), std::min(count_.load(), resources_.size())};
  }

 private:
  std::array<Resource, 32> resources_{};
  std::atomic<size_t> count_ = 0;
};

constinit Ledger<HANDLE> semaphores;
constinit Ledger<DWORD> slots;

}  // namespace

extern decltype(&CreateSemaphoreW) real_create_semaphore asm("___real__imp__CreateSemaphoreW@16");
extern decltype(&TlsAlloc) real_tls_alloc asm("___real__imp__TlsAlloc@0");

namespace {

HANDLE WINAPI CreateNotedSemaphore(SECURITY_ATTRIBUTES* security, LONG count, LONG limit,
                                   const wchar_t* name) {
  return semaphores.Note(real_create_semaphore(security, count, limit, name));
}

DWORD WINAPI AllocateNotedSlot() { return slots.Note(real_tls_alloc()); }

// A lock touches its semaphore only when two threads want it, which can no longer happen.
[[gnu::destructor(101)]] void ReturnRuntimeResources() {
  for (const HANDLE semaphore : semaphores.noted()) CloseHandle(semaphore);
  for (const DWORD slot : slots.noted()) TlsFree(slot);
  __gnu_cxx::__freeres();
}

}  // namespace

decltype(&CreateSemaphoreW) create_semaphore asm("___wrap__imp__CreateSemaphoreW@16") =
    CreateNotedSemaphore;
decltype(&TlsAlloc) tls_alloc asm("___wrap__imp__TlsAlloc@0") = AllocateNotedSlot;

// The few locks that the run-time library does destroy would otherwise be closed twice.
extern "C" void __wrap___gthr_win32_mutex_destroy(void* /*mutex*/) {}

}  // namespace zjunksweep

// Owners of Win32 resources.
#pragma once

#include "core/platform/win32.h"

#include <memory>
#include <utility>

namespace zjunksweep {

// Owns one handle. Closing leaves the thread's last error alone, so a caller can still read why the
// function that held the handle failed.
template <typename Handle, auto Close>
class UniqueResource {
 public:
  UniqueResource() = default;
  // Takes either of the platform's two "no handle" values as none.
  explicit UniqueResource(Handle handle)
      : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  UniqueResource(UniqueResource&& other) noexcept : handle_(other.release()) {}
  UniqueResource& operator=(UniqueResource other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~UniqueResource() { reset(); }

  explicit operator bool() const { return handle_ != nullptr; }
  Handle get() const { return handle_; }
  Handle release() { return std::exchange(handle_, nullptr); }

  // For the out parameter of the call that makes the handle.
  Handle* put() {
    reset();
    return &handle_;
  }

  void reset() {
    if (handle_ == nullptr) return;
    const DWORD error = GetLastError();
    Close(release());
    SetLastError(error);
  }

 private:
  Handle handle_ = nullptr;
};

// Opening a root with an empty path gives the root itself. Once closed, it would be opened again
// for whichever user the next caller impersonates.
inline void CloseUnlessRootKey(HKEY key) {
  if (key < HKEY_CLASSES_ROOT) RegCloseKey(key);
}

using UniqueHandle = UniqueResource<HANDLE, CloseHandle>;
using UniqueFind = UniqueResource<HANDLE, FindClose>;
using UniqueKey = UniqueResource<HKEY, CloseUnlessRootKey>;
using UniqueModule = UniqueResource<HMODULE, FreeLibrary>;
template <typename Pointer>
using UniqueLocal = UniqueResource<Pointer, LocalFree>;

struct Releaser {
  void operator()(auto* object) const { object->Release(); }
};

// Owns one reference of an object that is given back with `Release`.
template <typename Interface>
using UniqueRef = std::unique_ptr<Interface, Releaser>;

}  // namespace zjunksweep

#pragma once

#include "core/platform/win32.h"

#include "core/platform/unique_resource.h"

namespace zjunksweep {

// True also when the token does not hold the privilege, as the system reports it.
bool EnablePrivilege(const wchar_t* name, HANDLE process = GetCurrentProcess());
bool EnableDebugPrivilege(HANDLE process = GetCurrentProcess());

// Enables a privilege of the token that the thread acts with, for as long as this lives, and then
// gives the privilege back the state that it had. Changes nothing when the token lacks it.
class ScopedPrivilege {
 public:
  explicit ScopedPrivilege(const wchar_t* name);
  ScopedPrivilege(const ScopedPrivilege&) = delete;
  ScopedPrivilege& operator=(const ScopedPrivilege&) = delete;
  ~ScopedPrivilege();

  // Whether the token holds the privilege, which is now enabled.
  explicit operator bool() const { return is_held_; }

 private:
  UniqueHandle token_;
  TOKEN_PRIVILEGES former_{};
  bool is_held_ = false;
};

}  // namespace zjunksweep

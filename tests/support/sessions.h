// Other users and services beside the host, and guarded programs, as Windows would show them.
#pragma once

#include "core/platform/win32.h"

#include "support/import_hook.h"

namespace zjunksweep {

// While this lives, the module finds the host and every other process in session 1 and run by the
// user, but for: a service's process in session 0; one of Windows XP's services that shares the
// host's session under the system's account; another user's process in session 2; one whose
// session it cannot read; a service of an account of its own (S-1-5-80-...) and another user's
// program, both in the host's session; a guarded program that it may not open to query or end;
// and one whose token it may not open. Under Wine all processes share one session and one user.
class [[nodiscard]] OtherSessions {
 public:
  struct Processes {
    DWORD service = 0;
    DWORD xp_service = 0;
    DWORD other_user = 0;
    DWORD unreadable = 0;
    DWORD service_account = 0;
    DWORD user_alongside = 0;
    DWORD guarded = 0;
    DWORD sealed_token = 0;
  };

  OtherSessions(HMODULE module, Processes processes);
  OtherSessions(const OtherSessions&) = delete;
  OtherSessions& operator=(const OtherSessions&) = delete;

 private:
  ImportHook sessions_;
  ImportHook processes_;
  ImportHook tokens_;
  ImportHook users_;
};

}  // namespace zjunksweep

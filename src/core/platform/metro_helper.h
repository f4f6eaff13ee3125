// The folders of Windows 8 apps can be read only with the token of the winlogon process.
#pragma once

#include "core/platform/win32.h"

#include "core/platform/dll_edge.h"

namespace zjunksweep {

// Whether the current user is in a local group named "system".
bool IsSystemUser();
bool IsSystemUserCached();

// Makes the calling thread impersonate the process's token.
bool UpdateToken(DWORD process_id);

namespace metro {

bool HasMetroApp();
// 0 when there is none, which takes 1.6 seconds to find out.
DWORD _GetWinlogonPid();
DWORD GetWinlogonPidCached();

// Both operations act on the calling thread, and only log on systems without such apps.
class TokenHelper {
 public:
  static const TokenHelper& Instance();

  void Update() const;
  void Rollback() const;

 private:
  bool has_metro_apps_ = HasMetroApp();
};

void UpdateTokenUnlessSystem();
void RollbackTokenUnlessSystem();

class [[nodiscard]] ScopedAppToken {
 public:
  ScopedAppToken() { UpdateTokenUnlessSystem(); }
  ScopedAppToken(const ScopedAppToken&) = delete;
  ScopedAppToken& operator=(const ScopedAppToken&) = delete;
  ~ScopedAppToken() { GuardEdge(RollbackTokenUnlessSystem); }
};

}  // namespace metro

}  // namespace zjunksweep

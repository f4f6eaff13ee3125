// What the user whose programs run unelevated may do, as Windows would answer it.
#pragma once

#include "core/platform/win32.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/import_hook.h"

namespace zjunksweep {

// While this lives, every access check of the module finds that the user may read and write but
// delete nothing, as in another vendor's folder. Wine keeps no access lists on folders, and so
// grants the user everything.
class UserMayNotDelete {
 public:
  explicit UserMayNotDelete(HMODULE module);

 private:
  ImportHook hook_;
};

// While this lives, each access check of the module answers what `rights` gives for the file or
// folder whose access list it reads, as Windows would for access lists that Wine does not keep. An
// access list read from an open file or folder is that of its path as the system names it.
class UserRightsByPath {
 public:
  using Rights = std::function<ACCESS_MASK(const std::wstring& path)>;
  UserRightsByPath(HMODULE module, Rights rights);
  ~UserRightsByPath();

 private:
  ImportHook descriptor_hook_;
  std::optional<ImportHook> handle_descriptor_hook_;
  ImportHook check_hook_;
};

// While this lives, each access check of the module on an access list that it read from a registry
// key answers what `rights` gives for that key, named as the kernel names it, such as
// "\REGISTRY\USER\S-1-5-21-0-0-0-1000\Software". Other checks are answered as Wine answers them.
class UserRightsByKey {
 public:
  using Rights = std::function<ACCESS_MASK(const std::wstring& key_name)>;
  UserRightsByKey(HMODULE module, Rights rights);
  ~UserRightsByKey();
  // The keys that the module asked about, in order.
  static std::vector<std::wstring> asked();

 private:
  ImportHook descriptor_hook_;
  ImportHook check_hook_;
};

// While this lives, the module finds no linked token, as on Windows XP or with UAC off, and each of
// its access checks notes the token that it is made with, and then grants everything.
class NoLinkedToken {
 public:
  struct CheckedToken {
    // Whether the administrators' group may only deny.
    bool is_administrator = true;
    DWORD privilege_count = 0;
  };

  explicit NoLinkedToken(HMODULE module);
  // Nothing before the first check.
  static std::optional<CheckedToken> last_checked();

 private:
  ImportHook elevation_hook_;
  ImportHook check_hook_;
};

}  // namespace zjunksweep

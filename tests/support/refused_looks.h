// A file that may be neither looked at nor listed, as its access list or another's open handle can
// make it.
#pragma once

#include <string>

#include "support/import_hook.h"

namespace zjunksweep {

// While it lives, the module's status reads and listings of what lies below `folder` fail with
// `error`. One at a time.
class RefusedLooks {
 public:
  RefusedLooks(HMODULE module, std::wstring folder, DWORD error);

 private:
  ImportHook status_;
  ImportHook attributes_;
  ImportHook listing_;
};

// While it lives, the module takes R: for a removable drive, S: for another machine's and T: for a
// disc.
class OtherDrives {
 public:
  explicit OtherDrives(HMODULE module);

 private:
  ImportHook drive_type_;
};

}  // namespace zjunksweep

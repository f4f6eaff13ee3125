// Folder links as Windows makes its own.
#pragma once

#include "core/platform/win32.h"

#include <string>
#include <string_view>

#include "support/import_hook.h"

namespace zjunksweep {

// What "C:\Documents and Settings" lets others do: list nothing, and read and pass through.
inline constexpr std::wstring_view kSystemLinkAccess =
    L"D:(D;;CC;;;WD)(A;;0x1200a9;;;WD)(A;;FA;;;SY)(A;;FA;;;BA)";

// While this lives, every owner that the module asks for is LocalSystem, as it is of the links that
// Windows makes, and every access list that comes with it is `access`, in the text form of the
// security functions. Wine answers the current user for every file.
class SystemOwnedLinks {
 public:
  explicit SystemOwnedLinks(HMODULE module, std::wstring_view access = kSystemLinkAccess);

  // How often the module has asked.
  static int queries();

 private:
  ImportHook hook_;
};

}  // namespace zjunksweep

// Steers the stand-in for zvbwdet2.dll, once it is installed from the stock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/unique_resource.h"
#include "support/import_hook.h"

namespace zjunksweep {

class DownloadServer {
 public:
  // `answers` has a letter for each try: "y" delivers the bytes, "n" fails, as do all further ones.
  DownloadServer(std::string_view bytes, const wchar_t* answers);

  // Returns when so many more tries have begun.
  void AwaitTries(int count) const;
  // No try ends before `module` waits for a thread. Null is the test program.
  void HoldUntilJoined(HMODULE module);

  // Each as "<module's path>: <the five arguments>", or a complaint of the stand-in.
  static std::vector<std::wstring> Tries();
  // Whether the object of each try has been released.
  static bool AreAllOver();

 private:
  UniqueHandle begun_;
  UniqueHandle gate_;
  std::optional<ImportHook> join_hook_;
};

}  // namespace zjunksweep

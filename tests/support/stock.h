// The stand-ins for the suite's modules, and the programs that tests start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/platform/unique_resource.h"

namespace zjunksweep {

std::wstring StockPath(std::wstring_view name);

// Copies a file of the stock to `path`, by default beside the host. Returns the path.
std::wstring InstallFromStock(std::wstring_view name, std::wstring path = {});

// What the stand-in of this name, such as "zvapi", has recorded.
std::vector<std::wstring> RecordedCalls(std::wstring_view stand_in);

// The reports that reached the stand-in for zinfoc.dll. Each is its calls in order, such as
// "table=ravo_clear_delfail filepath=C:\a rubbishsize=3".
std::vector<std::wstring> SentReports(std::wstring_view table);

// Writes the server list that turns the detailed reports on.
void TurnOnDetailReports();

// A running program, ended with the test at the latest.
class ChildProcess {
 public:
  explicit ChildProcess(const std::wstring& path, const std::wstring& arguments = {});
  ~ChildProcess();

  // Installs a program that does nothing under this path, and starts it.
  static ChildProcess Idle(const std::wstring& path);

  DWORD id() const { return GetProcessId(process_.get()); }
  bool HasEnded(DWORD wait_milliseconds = 0) const;
  // Waits for the end.
  DWORD ExitCode() const;
  void Kill() const;

 private:
  UniqueHandle process_;
};

// Starts the case of this test program whose name holds `words` in another process, where
// `ChildRole` gives `role`.
ChildProcess StartAsChild(std::wstring_view words, const std::wstring& role,
                          std::wstring program = {});
// The same, and waits for its exit code.
DWORD RunAsChild(std::wstring_view words, const std::wstring& role, std::wstring program = {});
// Empty in the test itself.
std::wstring ChildRole();

}  // namespace zjunksweep

/*
 * Loads the DLL for tests and reads back what was logged, with `WasLogged` searching the records
 * that `ReadLog` gathers anew at each call.
 */
#include "support/library.h"

#include <algorithm>

#include "core/log/log_file.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "support/files.h"

namespace zjunksweep {

Library::Library() : Library(HostPath(L"ZJunkSweep.dll")) {}

Library::Library(const std::wstring& path) : module_(LoadModule(path)) {
  Require(static_cast<bool>(module_), L"ZJunkSweep.dll");
}

BOOL Library::GetInterface(const GUID& id, void** out) const {
  return FindExport<GetInterfaceFunction>(module(), "GetInterface")(id, out);
}

std::vector<std::wstring> ReadLog() {
  std::vector<std::wstring> records;
  // The DLL's records come first, then those of the code linked into the test, whatever their
  // times.
  for (const std::wstring& path : {HostPath(L"log\\ZJunkSweep.dll.log"), GetLogFilePath()}) {
    for (const std::wstring& line : ReadLines(path)) {
      // "[header] text" becomes "text"; a line without a leading bracket stays whole.
      records.push_back(line.starts_with(L'[') ? line.substr(line.find(L"] ") + 2) : line);
    }
  }
  return records;
}

bool WasLogged(std::wstring_view text) {
  return std::ranges::any_of(ReadLog(), [&](const std::wstring& record) {
    return record.find(text) != std::wstring::npos;
  });
}

}  // namespace zjunksweep

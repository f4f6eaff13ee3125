#include "core/files/command_line.h"

#include "support/files.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

TEST_CASE("the existing file that a command line names") {
  const std::wstring program = MakeFile(WorkPath(L"My Tools\\my app.exe"));
  const std::wstring script = MakeFile(WorkPath(L"run.bat"));
  const std::wstring dll = MakeFile(WorkPath(L"a.dll"));
  const std::wstring rundll = MakeFile(WorkPath(L"RunDll32.exe"));
  SetEnvironmentVariableW(L"WORK", WorkPath().c_str());
  const struct {
    std::wstring command;
    std::optional<std::wstring> file;
  } cases[] = {
      {L'"' + program + L"\" /a", program},
      {program + L"  /a", program},
      {L"start " + program + L" -a,b", program},
      {L"%WORK%\\run -a", script},
      {L"\\\\?\\" + script, L"\\\\?\\" + script},
      {rundll + L" " + dll + L",Entry", dll},
      {rundll + L" gone.dll,Entry", rundll},
      {WorkPath(L"running")},
      {WorkPath(L"My Tools")},
      {script + L" " + std::wstring(MAX_PATH, L'a')},
      {L"notepad.exe"},
      {L"C:\\"},
      {L""},
  };
  for (const auto& entry : cases) {
    CAPTURE(entry.command);
    CHECK(GetFilePathFromCommandLine(entry.command, VariableSource::kProcess) == entry.file);
  }
}

}  // namespace

}  // namespace zjunksweep

#include "support/stock.h"

#include <utility>

#include "core/files/path_text.h"
#include "core/platform/environment.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "core/platform/scope_exit.h"
#include "core/text/strings.h"
#include "support/files.h"
#include "support/fixture.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kRoleVariable[] = L"JUNK_SWEEP_CHILD_ROLE";

}  // namespace

std::wstring StockPath(std::wstring_view name) { return Concat(L"C:\\t\\stock\\", name); }

std::wstring InstallFromStock(std::wstring_view name, std::wstring path) {
  if (path.empty()) path = HostPath(name);
  MakeFolder(GetParentFolder(path));
  Require(CopyFileW(StockPath(name).c_str(), path.c_str(), FALSE), name);
  return path;
}

std::vector<std::wstring> RecordedCalls(std::wstring_view stand_in) {
  return ReadLines(StockPath(Concat(stand_in, L".calls")));
}

std::vector<std::wstring> SentReports(std::wstring_view table) {
  std::vector<std::wstring> reports = RecordedCalls(L"zinfoc");
  std::erase_if(reports, [&](const std::wstring& report) {
    return (report + L' ').find(Concat(L"table=", table, L" ")) == std::wstring::npos;
  });
  return reports;
}

void TurnOnDetailReports() {
  MakeFile(HostPath(L"ressrc\\chs\\netupd.svr"), "[Common]\r\nTryNo=1337\r\n");
}

ChildProcess::ChildProcess(const std::wstring& path, const std::wstring& arguments) {
  std::wstring command = Concat(L"\"", path, L"\" ", arguments);
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION started{};
  Require(CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &started),
          path);
  process_ = UniqueHandle(started.hProcess);
  const UniqueHandle thread(started.hThread);
}

ChildProcess::~ChildProcess() { Kill(); }

ChildProcess ChildProcess::Idle(const std::wstring& path) {
  constexpr DWORD kPatience = 60'000;
  const UniqueHandle running(CreateEventW(nullptr, FALSE, FALSE, L"IdleProgramRuns"));
  const ScopeExit wait([&] { WaitForSingleObject(running.get(), kPatience); });
  return ChildProcess(InstallFromStock(L"idle.exe", path));
}

bool ChildProcess::HasEnded(DWORD wait_milliseconds) const {
  return WaitForSingleObject(process_.get(), wait_milliseconds) == WAIT_OBJECT_0;
}

DWORD ChildProcess::ExitCode() const {
  DWORD code = 0;
  Require(HasEnded(INFINITE) && GetExitCodeProcess(process_.get(), &code), L"exit code");
  return code;
}

void ChildProcess::Kill() const {
  TerminateProcess(process_.get(), 1);
  HasEnded(INFINITE);
}

ChildProcess StartAsChild(std::wstring_view words, const std::wstring& role, std::wstring program) {
  if (program.empty()) program = GetModulePath(nullptr);
  SetEnvironmentVariableW(kRoleVariable, role.c_str());
  const ScopeExit forget([] { SetEnvironmentVariableW(kRoleVariable, nullptr); });
  return ChildProcess(program, Concat(L"\"--test-case=*", words, L"*\""));
}

DWORD RunAsChild(std::wstring_view words, const std::wstring& role, std::wstring program) {
  return StartAsChild(words, role, std::move(program)).ExitCode();
}

std::wstring ChildRole() { return GetEnvironmentValue(kRoleVariable); }

}  // namespace zjunksweep

#include "support/download.h"

#include <climits>

#include "support/files.h"
#include "support/fixture.h"
#include "support/stock.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kGateName[] = L"DownloadGate";
constexpr DWORD kPatienceMilliseconds = 60'000;

DWORD WINAPI OpenGateAtJoin(HANDLE object, DWORD milliseconds) {
  DWORD exit_code = 0;
  if (milliseconds == INFINITE && GetExitCodeThread(object, &exit_code))
    SetEvent(UniqueHandle(OpenEventW(EVENT_MODIFY_STATE, FALSE, kGateName)).get());
  return WaitForSingleObjectEx(object, milliseconds, FALSE);
}

}  // namespace

DownloadServer::DownloadServer(std::string_view bytes, const wchar_t* answers)
    : begun_(CreateSemaphoreW(nullptr, 0, LONG_MAX, L"DownloadBegun")),
      gate_(CreateEventW(nullptr, TRUE, TRUE, kGateName)) {
  MakeFile(StockPath(L"served"), bytes);
  SetEnvironmentVariableW(L"ZVBWDET2_ANSWERS", answers);
}

void DownloadServer::AwaitTries(int count) const {
  for (int i = 0; i < count; ++i)
    Require(WaitForSingleObject(begun_.get(), kPatienceMilliseconds) == WAIT_OBJECT_0, L"a try");
}

void DownloadServer::HoldUntilJoined(HMODULE module) {
  ResetEvent(gate_.get());
  join_hook_.emplace(module, "WaitForSingleObject", OpenGateAtJoin);
}

std::vector<std::wstring> DownloadServer::Tries() {
  std::vector<std::wstring> calls = RecordedCalls(L"zvbwdet2");
  std::erase(calls, L"release");
  return calls;
}

bool DownloadServer::AreAllOver() {
  return RecordedCalls(L"zvbwdet2").size() == 2 * Tries().size();
}

}  // namespace zjunksweep

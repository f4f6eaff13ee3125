#include "support/system_fixer.h"

#include <utility>

#include "core/platform/host_paths.h"
#include "core/text/strings.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/stock.h"

namespace zjunksweep {

void InstallRogueList(const std::wstring& archive) {
  const std::string payload = ReadBytes(StockPath(L"archives\\" + archive + L".zip"));
  Require(!payload.empty(), archive);
  MakeSealedFile(DataFilePath(L"zvdmalwarez.dat"), payload);
}

FixerEntry RogueProgram(const std::wstring& name, int type, const std::wstring& folder) {
  return {name, Concat(L"type=", std::to_wstring(type), L"|folder=", folder, L"|process=", name,
                       L".exe;helper.exe")};
}

void SetFixerFindings(const std::wstring& task, const std::vector<FixerEntry>& entries) {
  std::wstring lines;
  for (const FixerEntry& entry : entries) lines += entry.name + L'>' + entry.record_text + L'\n';
  Require(SetEnvironmentVariableW((L"ZSYSFIXER_" + task).c_str(), lines.c_str()), task);
}

void MakeFixerFail(const wchar_t* operation) {
  SetEnvironmentVariableW(L"ZSYSFIXER_FAIL", operation);
}

HangingFixer::HangingFixer(const wchar_t* kind, std::function<void()> stop)
    : stop_(std::move(stop)),
      hangs_(CreateEventW(nullptr, FALSE, FALSE, L"FixerHangs")),
      thread_(CreateThread(nullptr, 0, StopWhenItHangs, this, 0, nullptr)) {
  SetEnvironmentVariableW(L"ZSYSFIXER_HANG", kind);
}

HangingFixer::~HangingFixer() {
  SetEnvironmentVariableW(L"ZSYSFIXER_HANG", nullptr);
  SetEvent(hangs_.get());
  WaitForSingleObject(thread_.get(), INFINITE);
}

DWORD HangingFixer::StopWhenItHangs(void* self) {
  const auto& fixer = *static_cast<HangingFixer*>(self);
  WaitForSingleObject(fixer.hangs_.get(), INFINITE);
  fixer.stop_();
  return 0;
}

}  // namespace zjunksweep

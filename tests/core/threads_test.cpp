/*
 * Checks that a running timer refuses a second start, that stopping or destroying it early makes
 * no call, and that an expired wait makes exactly one.
 */
#include <atomic>

#include "core/threads/simple_timer.h"
#include "support/import_hook.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

struct Alarm final : ZSimpleTimerCallback {
  void OnTimer() override { ++calls; }
  std::atomic<int> calls = 0;
};

// Turns a wait of 180,000 ms into an instant timeout. Other waits go through
// WaitForSingleObjectEx, which is not hooked.
DWORD WINAPI SkipThreeMinutes(HANDLE object, DWORD milliseconds) {
  return milliseconds == 180'000 ? WAIT_TIMEOUT
                                 : WaitForSingleObjectEx(object, milliseconds, FALSE);
}

TEST_CASE("the timer calls back only when its time runs out") {
  Alarm alarm;
  {
    ZSimpleTimer timer;
    REQUIRE(timer.Start(alarm));
    timer.Stop();
    REQUIRE(timer.Start(alarm));
    Sleep(50);
    CHECK_FALSE(timer.Start(alarm));
  }
  CHECK(alarm.calls == 0);

  const ImportHook hook(nullptr, "WaitForSingleObject", SkipThreeMinutes);
  ZSimpleTimer timer;
  REQUIRE(timer.Start(alarm));
  timer.Stop();
  CHECK(alarm.calls == 1);
}

}  // namespace
}  // namespace zjunksweep

// A program that only runs: for ten minutes, unless it is ended.
#include <windows.h>

int main() {
  SetEvent(OpenEventW(EVENT_MODIFY_STATE, FALSE, L"IdleProgramRuns"));
  Sleep(600'000);
}

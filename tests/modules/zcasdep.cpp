// A module that a stand-in imports. Records the path from which it was loaded.
#include "stand_in.h"

extern "C" __declspec(dllexport) int ZcasdepMark() { return 1; }

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(self, path.data(), MAX_PATH));
    zjunksweep::Record(path);
  }
  return TRUE;
}

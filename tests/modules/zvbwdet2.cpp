// The download module, which never touches a network. Each try uses up one letter of
// ZVBWDET2_ANSWERS: "y" delivers the stock's file `served`, and any other, or none, leaves half a
// file. support/download.h steers it.
#include "stand_in.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace zjunksweep {
namespace {

std::wstring OwnPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(reinterpret_cast<HMODULE>(&__ImageBase), path, MAX_PATH);
  return path;
}

// The module is loaded anew for each try, so only the environment can remember.
bool TakeAnswer() {
  const std::wstring answers = Setting(L"ZVBWDET2_ANSWERS");
  if (!answers.empty()) SetEnvironmentVariableW(L"ZVBWDET2_ANSWERS", answers.c_str() + 1);
  return answers.starts_with(L'y');
}

void AnnounceAndAwaitGate() {
  const HANDLE begun = OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, L"DownloadBegun");
  const HANDLE gate = OpenEventW(SYNCHRONIZE, FALSE, L"DownloadGate");
  ReleaseSemaphore(begun, 1, nullptr);
  WaitForSingleObject(gate, INFINITE);
  CloseHandle(begun);
  CloseHandle(gate);
}

HRESULT __stdcall Download(void*, const wchar_t* address, uint32_t first, uint32_t timeout,
                           uint32_t second, const wchar_t* path) {
  Record(OwnPath() + L": " + address + L' ' + std::to_wstring(first) + L' ' +
         std::to_wstring(timeout) + L' ' + std::to_wstring(second) + L' ' + path);
  const bool delivers = TakeAnswer();
  const HANDLE half = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (half == INVALID_HANDLE_VALUE) Record(L"a file is in the way");
  CloseHandle(half);
  AnnounceAndAwaitGate();
  return delivers && CopyFileW(L"C:\\t\\stock\\served", path, FALSE) ? S_OK : S_FALSE;
}

ULONG __stdcall Release(void*) {
  Record(L"release");
  return 0;
}

SlotObject downloader{{2, Release}, {9, Download}};

}  // namespace

extern "C" __declspec(dllexport) HRESULT
    __stdcall ZVDllGetClassObject(const GUID& class_id, const GUID& interface_id, void** out) {
  if (!IsGuid(class_id, L"{CA7BFA00-997C-4A20-8C3E-6F67D629AC69}") ||
      !IsGuid(interface_id, L"{DDB61D37-C1AC-421D-ACA4-65359C83A197}")) {
    return E_NOINTERFACE;
  }
  *out = &downloader;
  return S_OK;
}

}  // namespace zjunksweep

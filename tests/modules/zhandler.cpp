// The file-handler module. Takes over every file, unless ZHANDLER_DECLINE is set: then it declines
// with a last error of 0.
#include "stand_in.h"

namespace zjunksweep {
namespace {

ULONG __stdcall Release(void*) {
  Record(L"release");
  return 0;
}

void __stdcall Uninitialize(void*) { Record(L"uninitialize"); }

// The answer is one byte; the others of its register are not zero.
uint32_t __stdcall TakeOverFile(void*, const wchar_t* path) {
  Record(L"take over " + std::wstring(path));
  const bool accepted = Setting(L"ZHANDLER_DECLINE").empty();
  SetLastError(0);
  return accepted ? 0x101 : 0x100;
}

SlotObject handler{{2, Release}, {6, Uninitialize}, {10, TakeOverFile}};

}  // namespace

extern "C" __declspec(dllexport) HRESULT
    __stdcall ZVDllGetClassObject(const GUID& class_id, const GUID& interface_id, void** out) {
  if (!IsGuid(class_id, L"{11045E9E-3775-4F5B-B637-633B32C956DF}") ||
      !IsGuid(interface_id, L"{6DC663C0-C603-4830-96EB-5D0DB686CCA7}")) {
    return E_NOINTERFACE;
  }
  *out = &handler;
  return S_OK;
}

}  // namespace zjunksweep

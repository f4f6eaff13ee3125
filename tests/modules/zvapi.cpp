// The API module. Its delete function claims success without deleting when ZVAPI_DELETE is "claim",
// and declines with a last error of 0 when it is "decline". ZVAPI_SHORT_TABLE fills too small a
// table.
#include "stand_in.h"

namespace zjunksweep {
namespace {

BOOL __stdcall Delete(const wchar_t* path) {
  Record(L"delete " + std::wstring(path));
  const std::wstring mode = Setting(L"ZVAPI_DELETE");
  SetLastError(0);
  return mode.empty() ? DeleteFileW(path) : mode == L"claim";
}

ULONG __stdcall Release(void*) {
  Record(L"release");
  return 0;
}

HRESULT __stdcall Initialize(void*) {
  Record(L"initialize");
  return S_OK;
}

HRESULT __stdcall Uninitialize(void*) {
  Record(L"uninitialize");
  return S_OK;
}

HRESULT __stdcall FillTable(void*, int selection, void** table, uint32_t* size) {
  if (selection != -1 || *size != 92) return E_INVALIDARG;
  table[6] = reinterpret_cast<void*>(Delete);
  if (!Setting(L"ZVAPI_SHORT_TABLE").empty()) *size = 88;
  return S_OK;
}

SlotObject provider{{2, Release}, {3, Initialize}, {4, Uninitialize}, {5, FillTable}};

}  // namespace

extern "C" __declspec(dllexport) HRESULT
    __stdcall DllGetClassObject(const GUID& class_id, const GUID& interface_id, void** out) {
  if (class_id != GUID{} || !IsGuid(interface_id, L"{572D5FB7-BF0A-4188-9116-86686A3AD032}"))
    return E_NOINTERFACE;
  *out = &provider;
  return S_OK;
}

}  // namespace zjunksweep

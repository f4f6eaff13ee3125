// The file-type module. A file's type is its first byte; for a file that begins with "!" it stores
// that too, but fails. It hands out no interface when ZUPCORE_REFUSE is set.
#include "stand_in.h"

namespace zjunksweep {
namespace {

struct Request {
  uint32_t tag;
  uint32_t type;
  void*** file;
};

ULONG __stdcall Release(void*) {
  Record(L"release");
  return 0;
}

HRESULT __stdcall Identify(void*, Request* request) {
  if (request->tag != 0xAE010100 || request->type != 0) return E_INVALIDARG;
  using ReadAt = HRESULT __stdcall(void*, int64_t offset, void* buffer, DWORD count, DWORD* read);
  reinterpret_cast<ReadAt*>((*request->file)[11])(request->file, 0, &request->type, 1, nullptr);
  return request->type == '!' ? E_FAIL : S_FALSE;
}

SlotObject engine{{2, Release}, {3, Identify}};

}  // namespace

// The result means nothing.
extern "C" __declspec(dllexport) HRESULT __stdcall ZVCOMGetInterface(const GUID& id, void** out) {
  if (!IsGuid(id, L"{C2C43B02-D1D3-4977-B589-36D043A05319}") || !Setting(L"ZUPCORE_REFUSE").empty())
    return S_OK;
  *out = &engine;
  return E_FAIL;
}

}  // namespace zjunksweep

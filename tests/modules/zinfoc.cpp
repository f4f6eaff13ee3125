// The statistics module. Records each submitted report as one line, and refuses to start when
// ZINFOC_REFUSE is set. Built with IMPORTS_ZCASDEP, it imports a module of its own folder.
#include "stand_in.h"

#ifdef IMPORTS_ZCASDEP
extern "C" __declspec(dllimport) int ZcasdepMark();
#endif

namespace zjunksweep {
namespace {

std::wstring report;
bool submitted = false;

BOOL __stdcall Init(void*) {
#ifdef IMPORTS_ZCASDEP
  ZcasdepMark();
#endif
  return Setting(L"ZINFOC_REFUSE").empty();
}

// Only a report that is released counts, so every test of a report also holds the order of calls.
void __stdcall Release(void*) {
  Record(submitted ? report.substr(1) : L"released unsent" + report);
  report.clear();
  submitted = false;
}

void __stdcall AddString(void*, const wchar_t* field, const wchar_t* value) {
  report += L' ' + std::wstring(field) + L'=' + value;
}

void __stdcall AddInt(void* self, const wchar_t* field, uint32_t value) {
  AddString(self, field, std::to_wstring(value).c_str());
}

void __stdcall SetTableName(void* self, const wchar_t* table) { AddString(self, L"table", table); }

void __stdcall Submit(void*, uint32_t argument) { submitted = argument == 0; }

SlotObject client{{1, Init},   {2, Release},   {3, SetTableName},
                  {5, AddInt}, {6, AddString}, {8, Submit}};

}  // namespace

extern "C" __declspec(dllexport) void* __stdcall GetExportInterface(const wchar_t* id) {
  return std::wstring(id) == L"2C14B686-5925-45e2-A3AA-12F87FAE181C" ? &client : nullptr;
}

}  // namespace zjunksweep

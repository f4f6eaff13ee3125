// The system-repair module. Each task answers from a thread of its own.
//
//   ZSYSFIXER_<task text>  what a scan finds: a line "name>record text" for each entry
//   ZSYSFIXER_FAIL         the operation that fails, such as "StartFix" or "GetClassObject"
//   ZSYSFIXER_HANG         "scan" or "fix": the task signals the event "FixerHangs" in place of its
//                          end, and after a cancel goes on until the module is reset or released
//   ZSYSFIXER_KEEP         when set, a fix removes nothing
//
// A fix removes the files in the folder of each entry.

#include <utility>

#include "stand_in.h"

namespace zjunksweep {
namespace {

struct Entry {
  void* table = nullptr;
  uint32_t size = 52;
  uint32_t version = 7;
  uint32_t values[2] = {11, 12};
  const wchar_t* text1 = L"first";
  const wchar_t* name = nullptr;
  const wchar_t* text3 = nullptr;
  uint32_t more_values[3] = {13, 14, 15};
  const wchar_t* record = nullptr;
  uint8_t owns_texts = 0;
};
static_assert(sizeof(Entry) == 52);

struct EntryList {
  const Entry* begin;
  const Entry* end;
};

struct Fixer {
  SlotObject slots;
  std::wstring task;
  const EntryList* to_fix = nullptr;
  void* callback = nullptr;
  HANDLE thread = nullptr;
  HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  bool hangs = false;
};

template <typename... Arguments>
void CallBack(const Fixer& fixer, int slot, Arguments... arguments) {
  using Function = HRESULT(__stdcall*)(void*, Arguments...);
  (*static_cast<Function**>(fixer.callback))[slot](fixer.callback, arguments...);
}

void Notify(const Fixer& fixer, const wchar_t* event_name) { CallBack(fixer, 2, event_name, 0); }

void ReportEntries(const Fixer& fixer) {
  std::wstring lines = Setting((L"ZSYSFIXER_" + fixer.task).c_str());
  for (size_t end; (end = lines.find(L'\n')) != lines.npos; lines.erase(0, end + 1)) {
    const size_t mark = lines.find(L'>');
    lines[mark] = lines[end] = L'\0';
    const Entry entry{.name = lines.c_str(), .record = &lines[mark + 1]};
    CallBack(fixer, 5, &entry);
  }
}

bool IsFaithfulCopy(const Entry& entry) {
  return entry.table != nullptr && entry.size == 52 && entry.version == 1 &&
         entry.values[0] == 11 && entry.values[1] == 12 && entry.text1 != Entry().text1 &&
         entry.text1 == std::wstring(L"first") && entry.text3 == nullptr &&
         entry.more_values[0] == 13 && entry.more_values[1] == 14 && entry.more_values[2] == 15 &&
         entry.owns_texts == 1;
}

void RemoveFiles(const std::wstring& record) {
  const std::wstring fields = L'|' + record + L'|';
  const size_t key = fields.find(L"|folder=");
  if (key == fields.npos) return;
  const size_t start = key + 8;
  const std::wstring folder = fields.substr(start, fields.find(L'|', start) - start) + L'\\';
  if (!folder.starts_with(L"C:\\t\\work\\")) return;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L'*').c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do DeleteFileW((folder + found.cFileName).c_str());
  while (FindNextFileW(search, &found));
  FindClose(search);
}

void Hang(const Fixer& fixer) {
  const HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"FixerHangs");
  SetEvent(event);
  CloseHandle(event);
  WaitForSingleObject(fixer.wake, INFINITE);
}

DWORD WINAPI Scan(void* self) {
  const Fixer& fixer = *static_cast<Fixer*>(self);
  // A wrong number of arguments in any of these would wreck the stack.
  for (const int slot : {0, 1, 6}) CallBack(fixer, slot, 0);
  CallBack(fixer, 3, 0, 0, 0, 0, 0, 0, 0);
  CallBack(fixer, 4, 0, 0);
  CallBack(fixer, 5, nullptr);
  Notify(fixer, nullptr);
  Notify(fixer, L"ScanProgress");
  ReportEntries(fixer);
  if (!fixer.hangs) {
    Notify(fixer, L"scancomplete!");
    return 0;
  }
  Hang(fixer);
  ReportEntries(fixer);
  return 0;
}

DWORD WINAPI Fix(void* self) {
  const Fixer& fixer = *static_cast<Fixer*>(self);
  if (fixer.hangs) Hang(fixer);
  for (const Entry* entry = fixer.to_fix->begin; entry != fixer.to_fix->end; ++entry) {
    Record(IsFaithfulCopy(*entry) ? L"fix " + std::wstring(entry->name) : L"damaged entry");
    if (!fixer.hangs && Setting(L"ZSYSFIXER_KEEP").empty()) RemoveFiles(entry->record);
  }
  if (!fixer.hangs) Notify(fixer, L"FixComplete");
  return 0;
}

HRESULT Outcome(const wchar_t* operation) {
  return Setting(L"ZSYSFIXER_FAIL") == operation ? E_FAIL : S_OK;
}

HRESULT Start(Fixer* self, void* callback, LPTHREAD_START_ROUTINE task, const wchar_t* kind) {
  self->callback = callback;
  self->hangs = Setting(L"ZSYSFIXER_HANG") == kind;
  self->thread = CreateThread(nullptr, 0, task, self, 0, nullptr);
  return S_OK;
}

HRESULT __stdcall StartScan(Fixer* self, void* callback) {
  return FAILED(Outcome(L"StartScan")) ? E_FAIL : Start(self, callback, Scan, L"scan");
}

HRESULT __stdcall StartFix(Fixer* self, void* callback) {
  return FAILED(Outcome(L"StartFix")) ? E_FAIL : Start(self, callback, Fix, L"fix");
}

void __stdcall CancelScan(Fixer*) { Record(L"cancel scan"); }

void __stdcall CancelFix(Fixer*) { Record(L"cancel fix"); }

void __stdcall Reset(Fixer* self) {
  if (self->thread != nullptr) {
    if (self->hangs) SetEvent(self->wake);
    WaitForSingleObject(self->thread, INFINITE);
    CloseHandle(std::exchange(self->thread, nullptr));
  }
  self->task.clear();
}

HRESULT __stdcall AddScanTask(Fixer* self, uint32_t code, const wchar_t* text, uint32_t first,
                              uint32_t second, float third) {
  if (!self->task.empty() || first != 0 || second != 0 || third != 0) return E_INVALIDARG;
  Record(L"scan task " + std::to_wstring(code) + L' ' + text);
  self->task = text;
  return Outcome(L"AddScanTask");
}

HRESULT __stdcall AddFixTask(Fixer* self, uint32_t code, const wchar_t* text, uint32_t first,
                             uint32_t second, const EntryList* entries, float third) {
  if (!self->task.empty() || code != 2 || first != 0 || second != 100 || third != 1)
    return E_INVALIDARG;
  Record(L"fix task " + std::wstring(text));
  self->task = text;
  self->to_fix = entries;
  return Outcome(L"AddFixTask");
}

ULONG __stdcall Release(Fixer* self) {
  Reset(self);
  Record(L"release");
  CloseHandle(self->wake);
  delete self;
  return 0;
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT
    __stdcall ZVDllGetClassObject(const GUID& class_id, const GUID& interface_id, void** out) {
  if (!IsGuid(class_id, L"{A71F741F-A8DD-4878-A060-6AD9663CD601}") ||
      !IsGuid(interface_id, L"{D66069CE-EDE9-467E-B6C2-4D46FA9F48EE}") ||
      FAILED(Outcome(L"GetClassObject"))) {
    return E_NOINTERFACE;
  }
  *out = new Fixer{{{2, Release},
                    {3, StartFix},
                    {4, CancelFix},
                    {5, Reset},
                    {8, StartScan},
                    {11, CancelScan},
                    {13, AddScanTask},
                    {14, AddFixTask}}};
  return S_OK;
}

}  // namespace zjunksweep

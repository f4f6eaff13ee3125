// What the stand-ins for the suite's modules share. They use none of the library's own
// declarations: each lays out its slots by number, so that a slip in ours shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace zjunksweep {

// Appends a line to what `RecordedCalls` gives for this stand-in.
inline void Record(const std::wstring& line) {
  std::string bytes(line.size() * 3 + 1, '\0');
  bytes.resize(WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, bytes.data(),
                                   static_cast<int>(bytes.size()), nullptr, nullptr));
  bytes.back() = '\n';
  const HANDLE file =
      CreateFileA("C:\\t\\stock\\" STAND_IN_NAME ".calls", FILE_APPEND_DATA,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), bytes.size(), &written, nullptr);
  CloseHandle(file);
}

// Tests steer a stand-in through environment variables.
inline std::wstring Setting(const wchar_t* name) {
  std::wstring value(GetEnvironmentVariableW(name, nullptr, 0), L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), value.size()));
  return value;
}

// `text` is in capitals, between braces.
inline bool IsGuid(const GUID& id, const std::wstring& text) {
  wchar_t own[64];
  const auto& d = id.Data4;
  wsprintfW(own, L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", id.Data1, id.Data2,
            id.Data3, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
  return own == text;
}

struct Slot {
  template <typename Function>
  Slot(int slot_number, Function* slot_function)
      : number(slot_number), function(reinterpret_cast<void*>(slot_function)) {}

  int number;
  void* function;
};

// An object with the given slots. Calling any other crashes the test.
class SlotObject {
 public:
  SlotObject(std::initializer_list<Slot> slots) {
    for (const Slot& slot : slots) functions_[slot.number] = slot.function;
  }

 private:
  [[maybe_unused]] void** table_ = functions_;
  void* functions_[32] = {};
};

}  // namespace zjunksweep

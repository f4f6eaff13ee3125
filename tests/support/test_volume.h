// Wine has no change journal. These volumes answer its controls in its place, behind the library's
// own import of DeviceIoControl, with the bytes that NTFS would give.
#pragma once

#include "core/platform/win32.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "support/import_hook.h"
#include "support/library.h"

namespace zjunksweep {

constexpr uint64_t MakeReference(uint64_t record_number, uint64_t sequence = 1) {
  return sequence << 48 | record_number;
}
inline constexpr uint64_t kRootReference = MakeReference(5, 5);

struct VolumeRecord {
  uint64_t reference = 0;
  uint64_t parent = kRootReference;
  std::wstring name;
  DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
};

// A record of version 2, with its padding.
std::string EncodeUsnRecord(const VolumeRecord& record);

class TestVolume {
 public:
  explicit TestVolume(wchar_t letter) : root_{letter, L':', L'\\'} {}

  // Record numbers must not descend. Two records of one number, as of a file that was renamed,
  // must come in one answer.
  void Add(const VolumeRecord& record);
  // Adds all that is on the real drive now, every child before its parent.
  void AddRealTree();

  // ERROR_SUCCESS or the error with which the control fails. `answer` shrinks to what was written.
  DWORD Control(DWORD code, std::span<const char> request, std::span<char>& answer);

  bool has_journal = true;
  // By control code.
  std::map<DWORD, DWORD> errors;
  // Runs before each request for records is answered.
  std::function<void()> on_read;
  // Answers every request for records as the first.
  bool is_stuck = false;

 private:
  struct Place {
    uint64_t record_number;
    size_t offset;
  };

  DWORD QueryJournal(std::span<char>& answer) const;
  DWORD CreateJournal(std::span<const char> request);
  DWORD Enumerate(std::span<const char> request, std::span<char>& answer) const;

  std::wstring root_;
  std::string bytes_;
  std::vector<Place> places_;
};

// Only one may live at a time. A drive that was never asked for refuses as it does under Wine, and
// so does a handle of anything but the volume itself.
class TestVolumes {
 public:
  explicit TestVolumes(const Library& library);

  TestVolume& operator[](wchar_t letter);

 private:
  static BOOL WINAPI Control(HANDLE device, DWORD code, void* request, DWORD request_size,
                             void* answer, DWORD answer_size, DWORD* written,
                             OVERLAPPED* overlapped);

  static inline TestVolumes* instance_ = nullptr;

  std::map<std::wstring, TestVolume> volumes_by_device_;
  ImportHook hook_;
};

}  // namespace zjunksweep

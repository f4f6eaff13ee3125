// The system calls by which the files of a volume are listed without a walk of its folders.
#pragma once

#include "core/platform/win32.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/unique_resource.h"

namespace zjunksweep {

// `root` is of the form "C:\", here and below.
bool IsNtfsVolume(const std::wstring& root);

// An open volume that has a change journal.
class NtfsVolume {
 public:
  // Creates the journal when there is none. Logs why it fails.
  static std::optional<NtfsVolume> Open(const std::wstring& root);

  // An answer for `UsnRecordReader`, valid until the next call. The first start is 0. Empty at the
  // end, and after a failure.
  std::string_view ReadRecords(uint64_t start);

 private:
  static constexpr size_t kAnswerSize = 4096;

  NtfsVolume(UniqueHandle handle, int64_t next_usn);

  UniqueHandle handle_;
  int64_t next_usn_;
  alignas(uint64_t) char answer_[kAnswerSize] = {};
};

}  // namespace zjunksweep

// What a rule lets pass of a file's size and ages. They are judged at the scan and again on the
// handle that removes the file, since it may have been written meanwhile.
#pragma once

#include "core/platform/win32.h"

#include <cstdint>
#include <string_view>

#include "core/platform/clock.h"

namespace zjunksweep {

// Of the size on disk, in bytes.
struct SizeLimits {
  // Whether minimum <= size and, unless the maximum is 0, size <= maximum.
  bool Admit(uint64_t size) const { return size >= minimum && (maximum == 0 || size <= maximum); }
  bool operator==(const SizeLimits&) const = default;

  uint64_t minimum = 0;
  uint64_t maximum = 0;
};

struct FileLimits {
  bool IsGiven() const { return *this != FileLimits(); }
  // By what a handle to the file at `path` reads.
  bool Admit(const BY_HANDLE_FILE_INFORMATION& file, std::wstring_view path,
             uint64_t now_ticks) const;
  bool operator==(const FileLimits&) const = default;

  AgeLimits write_age;
  AgeLimits visit_age;
  SizeLimits size;
};

}  // namespace zjunksweep

// An entry of a ZIP archive in the terms of the file system. Calls no Win32.
#pragma once

#include <cstdint>
#include <string>

#include "core/formats/zip_directory.h"

namespace zjunksweep {

struct ZipEntryInfo {
  // The values of the system's file attributes, which are also those of MS-DOS.
  enum Attribute : uint32_t {
    kReadOnly = 0x1,
    kHidden = 0x2,
    kSystem = 0x4,
    kDirectory = 0x10,
    kArchive = 0x20,
  };

  uint32_t index = 0;
  // UTF-8, without a drive, a leading separator, or anything up to an inner "..". It can still
  // begin with "..", so it is not fit to be a path as it stands.
  std::string name;
  uint32_t attributes = 0;
  // In the ticks of core/platform/clock.h.
  uint64_t last_access = 0;
  uint64_t creation = 0;
  uint64_t last_write = 0;
  uint32_t compressed_size = 0;
  uint32_t uncompressed_size = 0;
};

ZipEntryInfo DescribeZipEntry(const ZipEntry& entry, uint32_t index);

}  // namespace zjunksweep

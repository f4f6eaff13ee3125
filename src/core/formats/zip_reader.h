// Reads a ZIP archive in memory, whose entries are stored or deflated. Calls no Win32.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/formats/zip_directory.h"
#include "core/formats/zip_entry_info.h"

namespace zjunksweep {

// An open archive, for one thread at a time.
class ZipHandle {
 public:
  struct Described {
    ZipResult result = ZipResult::kOk;
    ZipEntryInfo info;
  };
  struct Extracted {
    ZipResult result = ZipResult::kOk;
    size_t size = 0;
  };

  // `block` is not copied and must outlive the handle.
  static std::optional<ZipHandle> ZipOpenMemory(std::string_view block, std::string password = {});
  ZipHandle(ZipHandle&&) noexcept;
  ~ZipHandle();

  // Abandons an extraction that is under way. The size it tells is one that the entry's data can
  // hold, which may still be a thousand times that of the archive.
  Described ZipGetEntry(uint32_t index);

  // After `kMoreData` the next call for the same entry goes on where this one stopped. It is a
  // failure when not one byte comes out, also for an empty entry. The check value is not verified.
  Extracted ZipExtractEntry(uint32_t index, std::span<char> buffer);

 private:
  class Extraction;

  ZipHandle(const ZipDirectory& directory, std::string password);
  ZipResult BeginExtraction(uint32_t index);

  ZipDirectory directory_;
  std::string password_;
  std::unique_ptr<Extraction> extraction_;
  uint32_t extraction_index_ = 0;
};

}  // namespace zjunksweep

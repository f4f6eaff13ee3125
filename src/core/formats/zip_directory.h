// The headers of a ZIP archive. Calls no Win32. Every view points into the archive's block.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zjunksweep {

enum class ZipResult : uint32_t {
  kOk = 0,
  kMoreData = 0x600,
  kInconsistentHeader = 0x700,
  kShortExtraField = 0x800,
  kWrongPassword = 0x1000,
  kBadIndex = 0x10000,
  kReadFailed = 0x5000000,
};

struct ZipEntry {
  enum class Method : uint16_t { kStored = 0, kDeflated = 8 };
  enum Flag : uint16_t { kEncrypted = 0x1, kDataDescriptor = 0x8 };

  bool is_encrypted() const { return (flags & kEncrypted) != 0; }
  // Its check value and sizes follow the data and are missing from the local header.
  bool has_data_descriptor() const { return (flags & kDataDescriptor) != 0; }

  uint8_t made_on = 0;
  uint16_t flags = 0;
  Method method = Method::kStored;
  uint16_t dos_time = 0;
  uint16_t dos_date = 0;
  uint32_t crc = 0;
  uint32_t compressed_size = 0;
  uint32_t uncompressed_size = 0;
  uint32_t external_attributes = 0;
  std::string_view name;
  std::string_view local_extra_field;
  std::string_view data;
};

class ZipDirectory {
 public:
  struct Found {
    ZipResult result = ZipResult::kOk;
    ZipEntry entry;
  };

  // Other bytes may stand before the archive. Nothing when it has no entry or spans disks.
  static std::optional<ZipDirectory> Read(std::string_view block);

  // Refuses an entry whose two headers disagree, or which claims more bytes than its data can hold.
  Found Find(uint32_t index) const;

 private:
  std::string_view archive_;
  std::string_view headers_;
  uint32_t entry_count_ = 0;
};

}  // namespace zjunksweep

#include "core/formats/zip_directory.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zjunksweep {
namespace {

constexpr size_t kEndRecordReach = 65535;
constexpr uint64_t kBestDeflateRatio = 1032;

// Little-endian, like every machine we build for.
#pragma pack(push, 1)
struct EndRecord {
  static constexpr std::string_view kSignature = "PK\5\6";
  std::array<char, 4> signature;
  uint16_t disk;
  uint16_t directory_disk;
  uint16_t entries_on_disk;
  uint16_t entries;
  uint32_t directory_size;
  uint32_t directory_offset;
  uint16_t comment_length;
};

// The fields that an entry's two headers have in common.
struct Description {
  uint16_t version_needed;
  uint16_t flags;
  ZipEntry::Method method;
  uint16_t dos_time;
  uint16_t dos_date;
  uint32_t crc;
  uint32_t compressed_size;
  uint32_t uncompressed_size;
  uint16_t name_length;
  uint16_t extra_length;
};

struct CentralHeader {
  static constexpr std::string_view kSignature = "PK\1\2";
  std::array<char, 4> signature;
  uint8_t version;
  uint8_t made_on;
  Description description;
  uint16_t comment_length;
  uint16_t disk;
  uint16_t internal_attributes;
  uint32_t external_attributes;
  uint32_t local_header_offset;
};

struct LocalHeader {
  static constexpr std::string_view kSignature = "PK\3\4";
  std::array<char, 4> signature;
  Description description;
};
#pragma pack(pop)
static_assert(sizeof(EndRecord) == 22 && sizeof(CentralHeader) == 46 && sizeof(LocalHeader) == 30);

// Empty when there are no more bytes than that.
std::string_view Skip(std::string_view bytes, size_t count) {
  return bytes.substr(std::min(count, bytes.size()));
}

template <typename Record>
std::optional<Record> ReadRecord(std::string_view bytes) {
  Record record;
  if (bytes.size() < sizeof record || !bytes.starts_with(Record::kSignature)) return std::nullopt;
  std::memcpy(&record, bytes.data(), sizeof record);
  return record;
}

ZipEntry MakeEntry(const CentralHeader& header, std::string_view behind_header) {
  const Description& description = header.description;
  return {
      .made_on = header.made_on,
      .flags = description.flags,
      .method = description.method,
      .dos_time = description.dos_time,
      .dos_date = description.dos_date,
      .crc = description.crc,
      .compressed_size = description.compressed_size,
      .uncompressed_size = description.uncompressed_size,
      .external_attributes = header.external_attributes,
      .name = behind_header.substr(0, description.name_length),
  };
}

bool Agrees(const Description& local, const ZipEntry& entry) {
  if (local.method != entry.method || local.name_length != entry.name.size()) return false;
  if (entry.method != ZipEntry::Method::kStored && entry.method != ZipEntry::Method::kDeflated)
    return false;
  return entry.has_data_descriptor() ||
         (local.crc == entry.crc && local.compressed_size == entry.compressed_size &&
          local.uncompressed_size == entry.uncompressed_size);
}

bool HasPossibleSizes(const ZipEntry& entry) {
  const uint64_t ratio = entry.method == ZipEntry::Method::kStored ? 1 : kBestDeflateRatio;
  return entry.data.size() == entry.compressed_size &&
         entry.uncompressed_size <= ratio * entry.compressed_size;
}

ZipDirectory::Found AddLocalParts(ZipEntry entry, std::string_view bytes) {
  const auto header = ReadRecord<LocalHeader>(bytes);
  if (!header || !Agrees(header->description, entry)) return {ZipResult::kInconsistentHeader};
  const size_t extra_length = header->description.extra_length;
  bytes = Skip(bytes, sizeof(LocalHeader) + entry.name.size());
  if (bytes.size() < extra_length) return {ZipResult::kShortExtraField};
  entry.local_extra_field = bytes.substr(0, extra_length);
  entry.data = bytes.substr(extra_length, entry.compressed_size);
  if (!HasPossibleSizes(entry)) return {ZipResult::kReadFailed};
  return {ZipResult::kOk, entry};
}

}  // namespace

std::optional<ZipDirectory> ZipDirectory::Read(std::string_view block) {
  const std::string_view tail =
      block.substr(block.size() - std::min(block.size(), kEndRecordReach));
  const size_t position_in_tail = tail.rfind(EndRecord::kSignature);
  const auto end = ReadRecord<EndRecord>(Skip(tail, position_in_tail));
  if (!end || end->disk != 0 || end->directory_disk != 0 || end->entries_on_disk != end->entries)
    return std::nullopt;
  const size_t position = block.size() - tail.size() + position_in_tail;
  if (position < uint64_t{end->directory_offset} + end->directory_size) return std::nullopt;

  ZipDirectory directory;
  directory.archive_ = block.substr(position - end->directory_offset - end->directory_size);
  directory.headers_ = directory.archive_.substr(end->directory_offset);
  directory.entry_count_ = end->entries;
  if (!ReadRecord<CentralHeader>(directory.headers_)) return std::nullopt;
  return directory;
}

ZipDirectory::Found ZipDirectory::Find(uint32_t index) const {
  if (index >= entry_count_) return {ZipResult::kBadIndex};
  for (std::string_view bytes = headers_; const auto header = ReadRecord<CentralHeader>(bytes);) {
    bytes.remove_prefix(sizeof(CentralHeader));
    if (index-- == 0)
      return AddLocalParts(MakeEntry(*header, bytes), Skip(archive_, header->local_header_offset));
    bytes = Skip(bytes, size_t{header->description.name_length} + header->description.extra_length +
                            header->comment_length);
  }
  return {ZipResult::kInconsistentHeader};
}

}  // namespace zjunksweep

#include "EnumDisk/usn_records.h"

#include "core/formats/little_endian.h"

namespace zjunksweep {
namespace {

constexpr size_t kLengthOffset = 0;
constexpr size_t kMajorVersionOffset = 4;
constexpr size_t kReferenceOffset = 8;
constexpr size_t kParentOffset = 16;
constexpr size_t kAttributesOffset = 52;
constexpr size_t kNameLengthOffset = 56;
constexpr size_t kNameStartOffset = 58;
constexpr size_t kHeaderSize = 60;

constexpr uint16_t kMajorVersion = 2;
constexpr uint32_t kFolderAttribute = 0x10;

std::optional<UsnRecord> DecodeRecord(std::string_view record) {
  const size_t name_start = ReadLittleEndian<uint16_t>(record, kNameStartOffset);
  const size_t name_length = ReadLittleEndian<uint16_t>(record, kNameLengthOffset);
  if (name_start < kHeaderSize || name_start + name_length > record.size()) return std::nullopt;
  return UsnRecord{
      .reference = ReadLittleEndian<uint64_t>(record, kReferenceOffset),
      .parent = ReadLittleEndian<uint64_t>(record, kParentOffset),
      .is_folder = (ReadLittleEndian<uint32_t>(record, kAttributesOffset) & kFolderAttribute) != 0,
      .name_bytes = record.substr(name_start, name_length - name_length % sizeof(char16_t)),
  };
}

}  // namespace

UsnRecordReader::UsnRecordReader(std::string_view answer) {
  if (answer.size() <= sizeof(uint64_t)) return;
  next_start_ = ReadLittleEndian<uint64_t>(answer, 0);
  rest_ = answer.substr(sizeof(uint64_t));
}

std::optional<UsnRecord> UsnRecordReader::Next() {
  while (rest_.size() >= kHeaderSize) {
    const size_t length = ReadLittleEndian<uint32_t>(rest_, kLengthOffset);
    if (length < kHeaderSize || length > rest_.size()) break;
    const std::string_view bytes = rest_.substr(0, length);
    rest_.remove_prefix(length);
    if (ReadLittleEndian<uint16_t>(bytes, kMajorVersionOffset) != kMajorVersion) continue;
    if (const auto record = DecodeRecord(bytes)) return record;
    break;
  }
  rest_ = {};
  return std::nullopt;
}

}  // namespace zjunksweep

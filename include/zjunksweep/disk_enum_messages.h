// What the disk enumeration engine tells its host. A message and the texts it points to are valid
// only during the callback; get at the fields with `MessageAs`.
//
//   scan:           1, per drive (3, per rule kind (5, any number of 7, 6), 4), 2
//   special files:  100, per file 104, 101
//
// The counts and sizes of messages 2, 4 and 6 cover every file whose name matched a rule. Message 7
// is sent only for those that also meet the rule's other conditions.
#pragma once

#include "zjunksweep/abi.h"

namespace zjunksweep {

enum class DiskEnumMessageType : uint32_t {
  kEnumBegin = 1,
  kEnumEnd = 2,
  kDriveBegin = 3,
  kDriveEnd = 4,
  kResultListBegin = 5,
  kResultListEnd = 6,
  kFileFound = 7,
  kSpecialFilesBegin = 100,
  kSpecialFilesEnd = 101,
  kSpecialFile = 104,
};

struct DiskEnumMessage {
  DiskEnumMessageType type;
  uint32_t size;  // of the whole message, in bytes
};

struct EnumBeginMessage {
  static constexpr auto kType = DiskEnumMessageType::kEnumBegin;
  DiskEnumMessage header{kType, sizeof(EnumBeginMessage)};
};
static_assert(sizeof(EnumBeginMessage) == 8);

struct EnumEndMessage {
  static constexpr auto kType = DiskEnumMessageType::kEnumEnd;
  DiskEnumMessage header{kType, sizeof(EnumEndMessage)};
  uint32_t file_count{};
  uint32_t reserved{};
  uint64_t bytes{};
};
static_assert(sizeof(EnumEndMessage) == 24);
static_assert(offsetof(EnumEndMessage, file_count) == 8);
static_assert(offsetof(EnumEndMessage, bytes) == 16);

struct DriveBeginMessage {
  static constexpr auto kType = DiskEnumMessageType::kDriveBegin;
  DiskEnumMessage header{kType, sizeof(DriveBeginMessage)};
  int32_t drive_number{};  // 0 is A:
  const wchar_t* drive{};  // the root, with its backslash
  uint64_t total_bytes{};
  uint64_t free_bytes{};
};
static_assert(sizeof(DriveBeginMessage) == 32);
static_assert(offsetof(DriveBeginMessage, drive_number) == 8);
static_assert(offsetof(DriveBeginMessage, drive) == 12);
static_assert(offsetof(DriveBeginMessage, total_bytes) == 16);
static_assert(offsetof(DriveBeginMessage, free_bytes) == 24);

struct DriveEndMessage {
  static constexpr auto kType = DiskEnumMessageType::kDriveEnd;
  DiskEnumMessage header{kType, sizeof(DriveEndMessage)};
  int32_t drive_number{};
  const wchar_t* drive{};
  uint32_t file_count{};
  uint32_t reserved{};
  uint64_t bytes{};
};
static_assert(sizeof(DriveEndMessage) == 32);
static_assert(offsetof(DriveEndMessage, drive_number) == 8);
static_assert(offsetof(DriveEndMessage, drive) == 12);
static_assert(offsetof(DriveEndMessage, file_count) == 16);
static_assert(offsetof(DriveEndMessage, bytes) == 24);

struct ResultListBeginMessage {
  static constexpr auto kType = DiskEnumMessageType::kResultListBegin;
  DiskEnumMessage header{kType, sizeof(ResultListBeginMessage)};
  const wchar_t* drive{};
  uint32_t kind{};
};
static_assert(sizeof(ResultListBeginMessage) == 16);
static_assert(offsetof(ResultListBeginMessage, drive) == 8);
static_assert(offsetof(ResultListBeginMessage, kind) == 12);

struct ResultListEndMessage {
  static constexpr auto kType = DiskEnumMessageType::kResultListEnd;
  DiskEnumMessage header{kType, sizeof(ResultListEndMessage)};
  const wchar_t* drive{};
  uint32_t kind{};
  uint32_t file_count{};
  uint32_t reserved{};
  uint64_t bytes{};
};
static_assert(sizeof(ResultListEndMessage) == 32);
static_assert(offsetof(ResultListEndMessage, drive) == 8);
static_assert(offsetof(ResultListEndMessage, kind) == 12);
static_assert(offsetof(ResultListEndMessage, file_count) == 16);
static_assert(offsetof(ResultListEndMessage, bytes) == 24);

struct FileFoundMessage {
  static constexpr auto kType = DiskEnumMessageType::kFileFound;
  DiskEnumMessage header{kType, sizeof(FileFoundMessage)};
  uint32_t rule_style{};  // 1: a regular expression; otherwise a wildcard
  uint32_t kind{};
  uint64_t bytes{};  // on disk
  const wchar_t* path{};
  uint32_t rule_id{};
};
static_assert(sizeof(FileFoundMessage) == 32);
static_assert(offsetof(FileFoundMessage, rule_style) == 8);
static_assert(offsetof(FileFoundMessage, kind) == 12);
static_assert(offsetof(FileFoundMessage, bytes) == 16);
static_assert(offsetof(FileFoundMessage, path) == 24);
static_assert(offsetof(FileFoundMessage, rule_id) == 28);

struct SpecialFilesBeginMessage {
  static constexpr auto kType = DiskEnumMessageType::kSpecialFilesBegin;
  DiskEnumMessage header{kType, sizeof(SpecialFilesBeginMessage)};
};
static_assert(sizeof(SpecialFilesBeginMessage) == 8);

struct SpecialFilesEndMessage {
  static constexpr auto kType = DiskEnumMessageType::kSpecialFilesEnd;
  DiskEnumMessage header{kType, sizeof(SpecialFilesEndMessage)};
  uint64_t reserved[2]{};
};
static_assert(sizeof(SpecialFilesEndMessage) == 24);

struct SpecialFileMessage {
  static constexpr auto kType = DiskEnumMessageType::kSpecialFile;
  DiskEnumMessage header{kType, sizeof(SpecialFileMessage)};
  uint32_t deleted{};
  const wchar_t* path{};
};
static_assert(sizeof(SpecialFileMessage) == 16);
static_assert(offsetof(SpecialFileMessage, deleted) == 8);
static_assert(offsetof(SpecialFileMessage, path) == 12);

}  // namespace zjunksweep

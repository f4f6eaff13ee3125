// What the junk scan engine tells its host. A message and the texts it points to are valid only
// during the callback; get at the fields with `MessageAs`.
//
//   scan:   1, per category (3, per item (5, any number of 8 and 7, 6), 4), 2
//   clean:  100, per category (102, per item (104, any number of 106, 105), 103), 101
#pragma once

#include "zjunksweep/abi.h"

namespace zjunksweep {

enum class TrashEngineMessageType : uint32_t {
  kScanBegin = 1,
  kScanEnd = 2,
  kCategoryScanBegin = 3,
  kCategoryScanEnd = 4,
  kItemScanBegin = 5,
  kItemScanEnd = 6,
  kEntryFound = 7,
  kWorkItemNotice = 8,
  kCleanBegin = 100,
  kCleanEnd = 101,
  kCategoryCleanBegin = 102,
  kCategoryCleanEnd = 103,
  kItemCleanBegin = 104,
  kItemCleanEnd = 105,
  kEntryCleaned = 106,
};

struct TrashEngineMessage {
  TrashEngineMessageType type;
  uint32_t size;  // of the whole message, in bytes
};

struct ScanBeginMessage {
  static constexpr auto kType = TrashEngineMessageType::kScanBegin;
  TrashEngineMessage header{kType, sizeof(ScanBeginMessage)};
};
static_assert(sizeof(ScanBeginMessage) == 8);

struct ScanEndMessage {
  static constexpr auto kType = TrashEngineMessageType::kScanEnd;
  TrashEngineMessage header{kType, sizeof(ScanEndMessage)};
  uint64_t reserved[2]{};
};
static_assert(sizeof(ScanEndMessage) == 24);

struct CategoryScanBeginMessage {
  static constexpr auto kType = TrashEngineMessageType::kCategoryScanBegin;
  TrashEngineMessage header{kType, sizeof(CategoryScanBeginMessage)};
  uint32_t category_id{};
};
static_assert(sizeof(CategoryScanBeginMessage) == 12);
static_assert(offsetof(CategoryScanBeginMessage, category_id) == 8);

struct CategoryScanEndMessage {
  static constexpr auto kType = TrashEngineMessageType::kCategoryScanEnd;
  TrashEngineMessage header{kType, sizeof(CategoryScanEndMessage)};
  uint32_t category_id{};
  uint32_t entry_count{};
  uint64_t bytes{};
};
static_assert(sizeof(CategoryScanEndMessage) == 24);
static_assert(offsetof(CategoryScanEndMessage, category_id) == 8);
static_assert(offsetof(CategoryScanEndMessage, entry_count) == 12);
static_assert(offsetof(CategoryScanEndMessage, bytes) == 16);

struct ItemScanBeginMessage {
  static constexpr auto kType = TrashEngineMessageType::kItemScanBegin;
  TrashEngineMessage header{kType, sizeof(ItemScanBeginMessage)};
  uint32_t category_id{};
  uint32_t item_id{};
  const wchar_t* name{};
  const wchar_t* first_text{};
  const wchar_t* second_text{};
};
static_assert(sizeof(ItemScanBeginMessage) == 28);
static_assert(offsetof(ItemScanBeginMessage, category_id) == 8);
static_assert(offsetof(ItemScanBeginMessage, item_id) == 12);
static_assert(offsetof(ItemScanBeginMessage, name) == 16);
static_assert(offsetof(ItemScanBeginMessage, first_text) == 20);
static_assert(offsetof(ItemScanBeginMessage, second_text) == 24);

struct ItemScanEndMessage {
  static constexpr auto kType = TrashEngineMessageType::kItemScanEnd;
  TrashEngineMessage header{kType, sizeof(ItemScanEndMessage)};
  uint32_t category_id{};
  uint32_t item_id{};
  uint32_t entry_count{};
  uint32_t padding{};
  uint64_t bytes{};
};
static_assert(sizeof(ItemScanEndMessage) == 32);
static_assert(offsetof(ItemScanEndMessage, category_id) == 8);
static_assert(offsetof(ItemScanEndMessage, item_id) == 12);
static_assert(offsetof(ItemScanEndMessage, entry_count) == 16);
static_assert(offsetof(ItemScanEndMessage, bytes) == 24);

struct EntryFoundMessage {
  static constexpr auto kType = TrashEngineMessageType::kEntryFound;
  TrashEngineMessage header{kType, sizeof(EntryFoundMessage)};
  uint32_t category_id{};
  uint32_t item_id{};
  uint32_t kept{};  // 1: junk that the item's result holds; 0: shown for information only
  uint32_t padding{};
  uint64_t bytes{};
  const wchar_t* path{};
  uint32_t rule_id{};  // the sub-item, as `GetSubItem` and `ExcludeSubItem` number it
  uint32_t sub_id{};   // the level of the rule
  uint32_t is_folder{};
};
static_assert(sizeof(EntryFoundMessage) == 48);
static_assert(offsetof(EntryFoundMessage, category_id) == 8);
static_assert(offsetof(EntryFoundMessage, item_id) == 12);
static_assert(offsetof(EntryFoundMessage, kept) == 16);
static_assert(offsetof(EntryFoundMessage, bytes) == 24);
static_assert(offsetof(EntryFoundMessage, path) == 32);
static_assert(offsetof(EntryFoundMessage, rule_id) == 36);
static_assert(offsetof(EntryFoundMessage, sub_id) == 40);
static_assert(offsetof(EntryFoundMessage, is_folder) == 44);

// The scan moves on to another rule. For rogue software a rule is one program that was found.
struct WorkItemNoticeMessage {
  static constexpr auto kType = TrashEngineMessageType::kWorkItemNotice;
  TrashEngineMessage header{kType, sizeof(WorkItemNoticeMessage)};
  uint32_t item_id{};
  uint32_t rule_id{};
  uint32_t sub_id{};
  uint32_t first_value{};   // rogue software: the address of the program's process names
  uint32_t second_value{};  // rogue software: the program's type id
};
static_assert(sizeof(WorkItemNoticeMessage) == 28);
static_assert(offsetof(WorkItemNoticeMessage, item_id) == 8);
static_assert(offsetof(WorkItemNoticeMessage, rule_id) == 12);
static_assert(offsetof(WorkItemNoticeMessage, sub_id) == 16);
static_assert(offsetof(WorkItemNoticeMessage, first_value) == 20);
static_assert(offsetof(WorkItemNoticeMessage, second_value) == 24);

struct CleanBeginMessage {
  static constexpr auto kType = TrashEngineMessageType::kCleanBegin;
  TrashEngineMessage header{kType, sizeof(CleanBeginMessage)};
};
static_assert(sizeof(CleanBeginMessage) == 8);

struct CleanEndMessage {
  static constexpr auto kType = TrashEngineMessageType::kCleanEnd;
  TrashEngineMessage header{kType, sizeof(CleanEndMessage)};
  uint64_t reserved[2]{};
};
static_assert(sizeof(CleanEndMessage) == 24);

struct CategoryCleanBeginMessage {
  static constexpr auto kType = TrashEngineMessageType::kCategoryCleanBegin;
  TrashEngineMessage header{kType, sizeof(CategoryCleanBeginMessage)};
  uint32_t category_id{};
};
static_assert(sizeof(CategoryCleanBeginMessage) == 12);
static_assert(offsetof(CategoryCleanBeginMessage, category_id) == 8);

struct CategoryCleanEndMessage {
  static constexpr auto kType = TrashEngineMessageType::kCategoryCleanEnd;
  TrashEngineMessage header{kType, sizeof(CategoryCleanEndMessage)};
  uint32_t category_id{};
  uint32_t entry_count{};
  uint64_t bytes{};
};
static_assert(sizeof(CategoryCleanEndMessage) == 24);
static_assert(offsetof(CategoryCleanEndMessage, category_id) == 8);
static_assert(offsetof(CategoryCleanEndMessage, entry_count) == 12);
static_assert(offsetof(CategoryCleanEndMessage, bytes) == 16);

struct ItemCleanBeginMessage {
  static constexpr auto kType = TrashEngineMessageType::kItemCleanBegin;
  TrashEngineMessage header{kType, sizeof(ItemCleanBeginMessage)};
  uint32_t category_id{};
  uint32_t item_id{};
};
static_assert(sizeof(ItemCleanBeginMessage) == 16);
static_assert(offsetof(ItemCleanBeginMessage, category_id) == 8);
static_assert(offsetof(ItemCleanBeginMessage, item_id) == 12);

struct ItemCleanEndMessage {
  static constexpr auto kType = TrashEngineMessageType::kItemCleanEnd;
  TrashEngineMessage header{kType, sizeof(ItemCleanEndMessage)};
  uint32_t category_id{};
  uint32_t item_id{};
  uint32_t entry_count{};
  uint32_t padding{};
  uint64_t bytes{};
};
static_assert(sizeof(ItemCleanEndMessage) == 32);
static_assert(offsetof(ItemCleanEndMessage, category_id) == 8);
static_assert(offsetof(ItemCleanEndMessage, item_id) == 12);
static_assert(offsetof(ItemCleanEndMessage, entry_count) == 16);
static_assert(offsetof(ItemCleanEndMessage, bytes) == 24);

struct EntryCleanedMessage {
  static constexpr auto kType = TrashEngineMessageType::kEntryCleaned;
  TrashEngineMessage header{kType, sizeof(EntryCleanedMessage)};
  uint32_t reserved{};
  uint32_t item_id{};
  uint32_t status{};  // 1 cleaned, 0 failed
  uint32_t padding{};
  uint64_t bytes{};
  const wchar_t* path{};
  uint32_t padding2{};
};
static_assert(sizeof(EntryCleanedMessage) == 40);
static_assert(offsetof(EntryCleanedMessage, item_id) == 12);
static_assert(offsetof(EntryCleanedMessage, status) == 16);
static_assert(offsetof(EntryCleanedMessage, bytes) == 24);
static_assert(offsetof(EntryCleanedMessage, path) == 32);

}  // namespace zjunksweep

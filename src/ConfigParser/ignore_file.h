// The stored form of the user's ignore list.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace zjunksweep {

struct IgnoreRecord {
  // `kWholeItem`, or one of the item's sub-items.
  int32_t sub_id = 0;
  std::wstring sub_name;
  // The host's own; never looked at.
  std::wstring icon_path;
  // When it was added, in seconds since 1970. The file keeps 32 bits of it.
  int64_t time = 0;
};

// By item id; the records of one item stay in the order in which they came.
using IgnoreRecords = std::multimap<uint32_t, IgnoreRecord>;

// Whether `records` hold the record that `entry` is, as the user chose it: the same item, sub id
// and sub name, the name in any case.
bool HoldsRecord(const IgnoreRecords& records, const IgnoreRecords::value_type& entry);

// Each record once. Empty when the file is missing; nothing when it is there but cannot be read,
// is damaged, or holds something other than an ignore list: a list is never saved over such a file.
std::optional<IgnoreRecords> ReadIgnoreFile(const std::wstring& path);
// A failed write leaves the old file whole.
bool WriteIgnoreFile(const IgnoreRecords& records, const std::wstring& path);

}  // namespace zjunksweep

// The bytes that a volume answers with when its files are enumerated. Calls no Win32.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zjunksweep {

// A reference is a record number in its low 48 bits, under a count of that record's reuses.
constexpr uint64_t RecordNumberOf(uint64_t reference) { return reference & 0xFFFF'FFFF'FFFF; }

struct UsnRecord {
  uint64_t reference = 0;
  uint64_t parent = 0;
  bool is_folder = false;
  // Whole UTF-16 code units, in the buffer and so of no certain alignment.
  std::string_view name_bytes;
};

// Reads one answer, which must outlive it and its records.
class UsnRecordReader {
 public:
  explicit UsnRecordReader(std::string_view answer);

  // Where the next request is to start. Nothing when the answer holds no record, as the last does.
  std::optional<uint64_t> next_start() const { return next_start_; }

  // Steps over records of a version other than 2. A record whose length or name does not fit ends
  // the answer.
  std::optional<UsnRecord> Next();

 private:
  std::optional<uint64_t> next_start_;
  std::string_view rest_;
};

}  // namespace zjunksweep

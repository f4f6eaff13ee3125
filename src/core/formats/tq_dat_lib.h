// The rule-data container, in which every rule file and state file is stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/formats/container_codec.h"

namespace zjunksweep {

struct TqDatLibContent {
  std::string body;
};

std::optional<TqDatLibContent> TqDatLibReadFile(const std::wstring& path);
// The body up to its first zero.
std::optional<std::string> TqDatLibLoadText(const std::wstring& path);
// The same of a file's bytes.
std::optional<std::string> TqDatLibDecodeText(std::string_view file);

// A narrow text as a body: its bytes unchanged, and a zero behind them unless there are none.
class TqDatLibEncodeParam3 {
 public:
  TqDatLibEncodeParam3(uint32_t word_a, uint32_t word_b, std::string_view text);
  const TqDatLibEncodeRecord& GetEncodeParam() const { return record_; }

 private:
  TqDatLibEncodeRecord record_;
};

// A wide text as a body, in the thread's ANSI code page.
class TqDatLibEncodeParam2 : public TqDatLibEncodeParam3 {
 public:
  TqDatLibEncodeParam2(uint32_t word_a, uint32_t word_b, std::wstring_view text);
};

// Writes beside `path` and then replaces it, so a failed write leaves the old file whole.
bool TqDatLibWriteFile(const TqDatLibEncodeRecord& record, const std::wstring& path);

}  // namespace zjunksweep

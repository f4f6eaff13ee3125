/*
 * Connects the container codec to files and texts. Loading reads a whole file, decodes it and
 * returns the body either complete or cut at its first zero. For saving, a parameter object turns
 * a text into a record, which is then encoded and put in place of the old file.
 */
#include "core/formats/tq_dat_lib.h"

#include <algorithm>
#include <utility>

#include "core/files/file_io.h"
#include "core/text/encoding.h"

namespace zjunksweep {

std::optional<TqDatLibContent> TqDatLibReadFile(const std::wstring& path) {
  const auto file = ReadWholeFile(path);
  auto body = file ? DecodeContainer(*file) : std::nullopt;
  if (!body) return std::nullopt;
  return TqDatLibContent{std::move(*body)};
}

std::optional<std::string> TqDatLibLoadText(const std::wstring& path) {
  const auto file = ReadWholeFile(path);
  return file ? TqDatLibDecodeText(*file) : std::nullopt;
}

std::optional<std::string> TqDatLibDecodeText(std::string_view file) {
  auto body = DecodeContainer(file);
  // Without a zero, find returns npos, the largest size_t, and the minimum keeps the full size. A
  // body of "AB", a zero and "C" shrinks from 4 bytes to 2.
  if (body) body->resize(std::min(body->find('\0'), body->size()));
  return body;
}

TqDatLibEncodeParam3::TqDatLibEncodeParam3(uint32_t word_a, uint32_t word_b, std::string_view text)
    : record_{word_a, word_b, std::string(text)} {
  // "abc" is stored as 4 bytes and an empty text as none.
  if (!text.empty()) record_.body += '\0';
}

TqDatLibEncodeParam2::TqDatLibEncodeParam2(uint32_t word_a, uint32_t word_b, std::wstring_view text)
    : TqDatLibEncodeParam3(word_a, word_b, WideToAnsi(text, CP_THREAD_ACP)) {}

bool TqDatLibWriteFile(const TqDatLibEncodeRecord& record, const std::wstring& path) {
  return ReplaceFileContents(path, EncodeContainer(record));
}

}  // namespace zjunksweep

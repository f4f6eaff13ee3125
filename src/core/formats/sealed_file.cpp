/*
 * Reads a sealed file from its start in two rounds: the header alone to learn the claimed size,
 * then header and payload together for decoding. A failed read yields an empty string, which the
 * codec refuses as too short for a header.
 */
#include "core/formats/sealed_file.h"

#include <algorithm>

#include "core/files/file_io.h"
#include "core/formats/sealed_codec.h"

namespace zjunksweep {
namespace {

// Empty when the file does not hold so many bytes.
std::string ReadFirstBytes(IZVFile& file, uint64_t count) {
  int64_t size = 0;
  // The claim is held against the real size before memory is set aside for it.
  if (FAILED(file.GetSize(&size)) || count > std::min<uint64_t>(size, kMaxWholeFileSize)) return {};
  std::string bytes(static_cast<size_t>(count), '\0');
  DWORD read = 0;
  if (FAILED(file.ReadAt(0, bytes.data(), bytes.size(), &read)) || read != count) return {};
  return bytes;
}

}  // namespace

std::optional<std::string> ReadSealedDataFile(const std::wstring& path) {
  const UniqueRef<IZVFile> file = ZVFile::OpenExisting(path);
  return file ? ReadSealedDataFile(*file) : std::nullopt;
}

std::optional<std::string> ReadSealedDataFile(IZVFile& file) {
  const auto size = ClaimedSealedSize(ReadFirstBytes(file, kSealedHeaderSize));
  return size ? DecodeSealed(ReadFirstBytes(file, *size)) : std::nullopt;
}

}  // namespace zjunksweep

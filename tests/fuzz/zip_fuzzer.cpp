/*
 * Builds small zip archives by hand and holds ZipHandle to its bounds on them and on the fuzzer's
 * bytes. MakeArchive writes one local entry and lists it twice in the central directory. Extract
 * reads an entry piece by piece; MakeSeeds uses it to prove the unencrypted seeds, and Fuzz runs
 * it over the first few indexes.
 */
#include <zlib.h>

#include "core/formats/zip_reader.h"
#include "fuzzer.h"

namespace zjunksweep {
namespace {

constexpr std::string_view kText = "<list><soft name=\"a\"/><soft name=\"b\"/></list>";

// zlib's own format, less its header and its check value.
std::string Deflate(std::string_view text) {
  uLongf size = compressBound(text.size());
  std::string bytes(size, '\0');
  // size goes in as the room there is and comes out as the length written. Of that, 2 bytes in
  // front and 4 at the end are dropped, hence size - 6 below.
  compress(reinterpret_cast<Bytef*>(bytes.data()), &size,
           reinterpret_cast<const Bytef*>(text.data()), text.size());
  return bytes.substr(2, size - 6);
}

std::string MakeArchive(ZipEntry::Method method, uint16_t flags, const std::string& data) {
  using U16 = uint16_t;
  using U32 = uint32_t;
  const std::string name = "c:/folder/../list.xml";
  // 13 is the length of what follows: one byte and three 4-byte numbers.
  const std::string times = "UT" + Pack(U16{13}, uint8_t{7}, U32{1}, U32{2}, U32{3});
  const std::string in_both_headers =
      Pack(U16{20}, flags, U16(method), U16{0x6000}, U16{0x4321}, U32{0}, U32(data.size()),
           U32(kText.size()), U16(name.size()), U16(times.size()));
  const std::string local = "PK\3\4" + in_both_headers + name + times + data;
  const std::string central = "PK\1\2" + Pack(U16{0x314}) + in_both_headers +
                              Pack(U16{0}, U16{0}, U16{0}, U32{0x20}, U32{0}) + name + times;
  return local + central + central + "PK\5\6" +
         Pack(U32{0}, U16{2}, U16{2}, U32(2 * central.size()), U32(local.size()), U16{0});
}

// In pieces of a size that makes the reader stop and go on. Returns how much came out.
size_t Extract(ZipHandle& archive, uint32_t index) {
  constexpr int kMostPieces = 256;
  // The 45 bytes of kText need at least three pieces of 19.
  std::vector<char> piece(19);
  size_t total = 0;
  // The bound ends the loop even if the reader goes on answering kMoreData.
  for (int i = 0; i < kMostPieces; ++i) {
    const auto [result, size] = archive.ZipExtractEntry(index, piece);
    Expect(size <= piece.size(), "a piece fits its buffer");
    total += size;
    if (result != ZipResult::kMoreData) break;
  }
  return total;
}

}  // namespace

std::vector<std::string> MakeSeeds() {
  using enum ZipEntry::Method;
  constexpr uint16_t kEncrypted = 1;
  constexpr uint16_t kWithDescriptor = 8;
  std::vector<std::string> seeds = {
      MakeArchive(kStored, 0, std::string(kText)),
      MakeArchive(kDeflated, 0, Deflate(kText)),
      "in front" + MakeArchive(kDeflated, kWithDescriptor, Deflate(kText)),
  };
  // Index 1 is the second listing, which points at the same local entry as the first.
  for (const std::string& seed : seeds) {
    auto archive = ZipHandle::ZipOpenMemory(seed);
    Expect(archive && Extract(*archive, 1) == kText.size(), "a seed is a sound archive");
  }
  // Added after the loop, which opens the seeds without a password.
  seeds.push_back(MakeArchive(kStored, kEncrypted, "twelve bytes" + std::string(kText)));
  return seeds;
}

void Fuzz(std::string_view input) {
  constexpr uint32_t kEntriesTried = 4;
  auto archive = ZipHandle::ZipOpenMemory(input, "secret");
  for (uint32_t index = 0; archive && index < kEntriesTried; ++index) {
    const auto [result, info] = archive->ZipGetEntry(index);
    const size_t size = Extract(*archive, index);
    if (result == ZipResult::kOk)
      Expect(size <= info.uncompressed_size, "an entry is no larger than it is described");
  }
}

}  // namespace zjunksweep

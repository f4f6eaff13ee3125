/*
 * Runs UsnRecordReader over the fuzzer's bytes and checks that the names it yields lie inside
 * them, in order and without overlap. The seeds are an 8-byte number, alone or with packed records
 * behind it.
 */
#include "EnumDisk/usn_records.h"
#include "fuzzer.h"

namespace zjunksweep {
namespace {

std::string MakeRecord(uint16_t version, uint32_t attributes, std::string_view name) {
  constexpr uint16_t kHeaderSize = 60;
  const std::string unread(28, '\0');
  // The fixed fields fill kHeaderSize: 8 + 16 + 28 + 8 = 60, which is also the offset written for
  // the name.
  return Pack(static_cast<uint32_t>(kHeaderSize + name.size()), version, uint16_t{0}) +
         Pack(uint64_t{40}, uint64_t{5}) + unread +
         Pack(attributes, static_cast<uint16_t>(name.size()), kHeaderSize) + std::string(name);
}

}  // namespace

std::vector<std::string> MakeSeeds() {
  const std::string next_start = Pack(uint64_t{41});
  const std::string name = Pack(u'a', u'b');
  return {next_start, next_start + MakeRecord(2, 0x10, name) + MakeRecord(3, 0, name) +
                          MakeRecord(2, 0x20, name)};
}

void Fuzz(std::string_view input) {
  UsnRecordReader reader(input);
  const char* previous_end = input.begin();
  while (const auto record = reader.Next()) {
    const std::string_view name = record->name_bytes;
    // Strictly greater, because a record's header lies in front of its name.
    Expect(name.begin() > previous_end && name.end() <= input.end(),
           "names follow one another inside the answer");
    Expect(name.size() % sizeof(char16_t) == 0, "a name has whole code units");
    previous_end = name.end();
  }
}

}  // namespace zjunksweep

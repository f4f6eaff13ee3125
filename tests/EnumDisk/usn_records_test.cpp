#include "EnumDisk/usn_records.h"

#include <cstring>

#include "support/test.h"
#include "support/test_volume.h"

namespace zjunksweep {
namespace {

const std::string kNextStart("\x09\0\0\0\x01\0\0\0", 8);

Texts NamesIn(const std::string& answer) {
  Texts names;
  for (UsnRecordReader reader(answer); const auto record = reader.Next();) {
    std::wstring& name = names.emplace_back(record->name_bytes.size() / 2, L'\0');
    std::memcpy(name.data(), record->name_bytes.data(), record->name_bytes.size());
  }
  return names;
}

TEST_CASE("an answer gives its next start and its records") {
  const std::string answer =
      kNextStart + EncodeUsnRecord({MakeReference(77, 3), kRootReference, L"dir", 0x2016});
  UsnRecordReader reader(answer);
  CHECK(reader.next_start() == 0x1'0000'0009);
  const auto record = reader.Next();
  REQUIRE(record);
  CHECK(record->reference == 0x0003'0000'0000'004D);
  CHECK(record->parent == 0x0005'0000'0000'0005);
  CHECK(record->is_folder);
  CHECK_FALSE(reader.Next());
  CHECK_FALSE(UsnRecordReader(kNextStart).next_start());
}

TEST_CASE("a record that does not fit ends its answer") {
  const std::string first = EncodeUsnRecord({.name = L"a"});
  const std::string last = EncodeUsnRecord({.name = L"z"});
  const struct {
    const char* what;
    size_t offset;
    std::string_view bytes;
    Texts names;
  } cases[] = {
      {"sound", 0, "", {L"a", L"bc", L"z"}},
      {"length 0", 0, {"\0", 1}, {L"a"}},
      {"length below the header's", 0, "\x3B", {L"a"}},
      {"length past the end", 0, "\x81", {L"a"}},
      {"length that wraps", 0, "\xC0\xFF\xFF\xFF", {L"a"}},
      {"name past the record", 56, "\x06", {L"a"}},
      {"name far away", 58, "\xFF\xFF", {L"a"}},
      {"name in the header", 58, "\x08", {L"a"}},
      {"half a character", 56, "\x03", {L"a", L"b", L"z"}},
      {"version 3", 4, "\x03", {L"a", L"z"}},
  };
  for (const auto& c : cases) {
    CAPTURE(std::string(c.what));
    const std::string middle =
        EncodeUsnRecord({.name = L"bc"}).replace(c.offset, c.bytes.size(), c.bytes);
    CHECK(NamesIn(kNextStart + first + middle + last) == c.names);
  }
  CHECK(NamesIn(kNextStart + first + last.substr(0, 59)) == Texts{L"a"});
}

}  // namespace
}  // namespace zjunksweep

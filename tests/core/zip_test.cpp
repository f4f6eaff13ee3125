
/*
 * Runs the ZIP reader over stock archives and over copies with fields patched at their offsets in
 * the ZIP format. Archive loads the bytes, Patched or PatchedTwice changes them, Open requires
 * that they open, and the handle then describes or extracts entries by index. Plain offsets lie in
 * the first local header, others count from the central or the end signature.
 */
#include "core/formats/little_endian.h"
#include "core/formats/zip_reader.h"
#include "core/platform/clock.h"
#include "support/files.h"
#include "support/patching.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

constexpr std::string_view kNumbersName = "the_numbers_from_1_to_20000.txt";
constexpr std::string_view kCentralSignature = "PK\1\2";
constexpr std::string_view kEndSignature = "PK\5\6";

std::string Archive(const std::wstring& name) {
  return ReadBytes(StockPath(L"archives\\" + name + L".zip"));
}

std::string Numbers() {
  std::string text;
  for (int number = 1; number <= 20000; ++number) text += std::to_string(number) + '\n';
  return text;
}

// Changes a field in both headers of the first entry; `offset` is the one in the local header.
std::string PatchedTwice(const std::string& bytes, size_t offset, auto number) {
  // The fields patched this way lie two bytes further into a central header than into a local one:
  // the method is at 8 and at 10, the uncompressed size at 22 and at 24.
  return Patched(Patched(bytes, offset, number), bytes.find(kCentralSignature) + offset + 2,
                 number);
}

ZipHandle Open(std::string_view block, std::string password = {}) {
  auto archive = ZipHandle::ZipOpenMemory(block, std::move(password));
  REQUIRE(archive);
  return std::move(*archive);
}

TEST_CASE("zip: every kind of archive gives its entry, whole or in pieces") {
  const std::string numbers = Numbers();
  for (const std::string& block :
       {Archive(L"deflated"), Archive(L"stored"), Archive(L"streamed"), Archive(L"commented"),
        Archive(L"encrypted"), "leading bytes" + Archive(L"deflated")}) {
    ZipHandle archive = Open(block, "secret");
    std::string text(archive.ZipGetEntry(0).info.uncompressed_size, '\0');
    CHECK(archive.ZipExtractEntry(0, text).result == ZipResult::kOk);
    // The extra parentheses keep a failure from printing both texts of 108,894 characters.
    CHECK((text == numbers));

    // One byte short, the buffer fills and the entry stays open at that place, so the next call
    // yields the final line break.
    text.pop_back();
    CHECK(archive.ZipExtractEntry(0, text).result == ZipResult::kMoreData);
    const auto rest = archive.ZipExtractEntry(0, text);
    CHECK(rest.result == ZipResult::kOk);
    CHECK(text.substr(0, rest.size) == "\n");
  }
}

TEST_CASE("zip: entries are described") {
  using enum ZipEntryInfo::Attribute;
  constexpr int64_t kWritten = 1383222896;
  const std::string deflated = Archive(L"deflated");
  ZipHandle archive = Open(deflated);
  const ZipEntryInfo numbers = archive.ZipGetEntry(0).info;
  CHECK(numbers.name == kNumbersName);
  CHECK(numbers.attributes == kArchive);
  CHECK(numbers.compressed_size < numbers.uncompressed_size);
  CHECK(TicksToSeconds(numbers.last_write) == kWritten);
  CHECK(archive.ZipGetEntry(1).info.attributes == (kArchive | kDirectory));
  CHECK(archive.ZipGetEntry(2).info.attributes == (kArchive | kReadOnly));
  CHECK(archive.ZipGetEntry(3).result == ZipResult::kBadIndex);

  char byte[1];
  CHECK(archive.ZipExtractEntry(0, {}).result == ZipResult::kReadFailed);
  CHECK(archive.ZipExtractEntry(2, byte).result == ZipResult::kReadFailed);
  CHECK(archive.ZipExtractEntry(3, byte).result == ZipResult::kBadIndex);

  // Behind the tag UT come two bytes of size and one of flags, then the time in seconds. It is
  // signed: -5 is five seconds before 1970.
  const std::string stamped = Patched(deflated, deflated.find("UT") + 5, int32_t{-5});
  CHECK(TicksToSeconds(Open(stamped).ZipGetEntry(0).info.last_write) == -5);

  std::string dos = Archive(L"stored");
  // External attributes are at 38. Of 0x40000046 only 0x02 and 0x04, hidden and system, are to
  // survive.
  dos = Patched(dos, dos.find(kCentralSignature) + 38, uint32_t{0x40000046});
  const ZipEntryInfo hidden = Open(dos).ZipGetEntry(0).info;
  CHECK(hidden.attributes == (kHidden | kSystem));
  // DOS times carry no zone and are read as local time, so the expected value is kWritten taken as
  // a local time and converted to UTC.
  const FILETIME local = SecondsToFileTime(kWritten);
  FILETIME utc{};
  LocalFileTimeToFileTime(&local, &utc);
  CHECK(hidden.creation == ToTicks(utc));
}

TEST_CASE("zip: a name loses its drive and its steps up") {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\a\\..\\b.txt", "b.txt"},
      {"/a/b", "a/b"},
      {"a/../../b", "../b"},
      {"é:c:\\/b", "b"},
      {"../b", "../b"},
      {"a/..\\b\\../c", "c"},
  };
  for (auto [stored, expected] : cases) {
    // Null padding to the old 31 characters keeps the stored name length true; the name ends at
    // the first null. Below, rfind picks the copy in the central directory.
    stored.resize(kNumbersName.size());
    std::string block = Archive(L"deflated");
    block.replace(block.rfind(kNumbersName), stored.size(), stored);
    CHECK(Open(block).ZipGetEntry(0).info.name == expected);
  }
}

TEST_CASE("zip: damage is refused") {
  using enum ZipResult;
  const std::string good = Archive(L"deflated");
  const size_t central = good.find(kCentralSignature);
  const size_t end = good.rfind(kEndSignature);
  for (const std::string& block :
       {std::string(), good.substr(0, end), good.substr(0, good.size() - 1), good.substr(1),
        good + std::string(65535, ' '), Patched(good, end + 4, uint16_t{1}),
        Patched(good, end + 8, uint16_t{9}), Patched(good, end + 16, UINT32_MAX),
        Patched(good, central, 'X')}) {
    CHECK_FALSE(ZipHandle::ZipOpenMemory(block));
  }

  const struct {
    std::string block;
    // What ZipGetEntry says; extraction fails for all of them. The last one is described as sound,
    // since both headers agree on 1000 compressed bytes, and only unpacking finds the data too
    // short.
    ZipResult description;
  } cases[] = {
      {Patched(good, 8, uint16_t{0}), kInconsistentHeader},
      {Patched(good, 22, uint32_t{1}), kInconsistentHeader},
      {Patched(good, central + 42, UINT32_MAX), kInconsistentHeader},
      {PatchedTwice(good, 8, uint16_t{12}), kInconsistentHeader},
      {Patched(good, 28, uint16_t{0xFFFF}), kShortExtraField},
      {PatchedTwice(good, 18, UINT32_MAX), kReadFailed},
      {PatchedTwice(good, 22, UINT32_MAX), kReadFailed},
      {PatchedTwice(Archive(L"stored"), 22, uint32_t{200'000}), kReadFailed},
      {PatchedTwice(good, 18, uint32_t{1000}), kOk},
  };
  std::string text = Numbers();
  for (const auto& [block, description] : cases) {
    ZipHandle archive = Open(block);
    CHECK(archive.ZipGetEntry(0).result == description);
    CHECK(archive.ZipExtractEntry(0, text).result == kReadFailed);
  }

  std::string encrypted = Archive(L"encrypted");
  CHECK(Open(encrypted).ZipExtractEntry(0, text).result != kOk);
  // A 12-byte encryption header follows the name and the extra field, whose length is at 28. Its
  // last byte, 11, serves to check the password, so one flipped bit there makes the right password
  // look wrong.
  encrypted[30 + kNumbersName.size() + ReadLittleEndian<uint16_t>(encrypted, 28) + 11] ^= 1;
  CHECK(Open(encrypted, "secret").ZipExtractEntry(0, text).result == kWrongPassword);
}

}  // namespace
}  // namespace zjunksweep

/*
 * Works the file object by raw slot number and through its interface, then reads sealed data
 * files. The slot case is one running script: each call builds on the position, size and reference
 * count left by the calls before it, so its lines cannot be reordered. The sealed cases start from
 * what SealBytes makes, extend or damage it, and expect the payload or nothing.
 */
#include "core/formats/sealed_file.h"

#include <unknwn.h>

#include "core/files/file_status.h"
#include "support/call_slot.h"
#include "support/files.h"
#include "support/patching.h"
#include "support/sealing.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

TEST_CASE("another module works a file through its slots") {
  const std::wstring path = MakeFile(WorkPath(L"file"), "old contents");
  const UniqueRef<IZVFile> owner(new ZVFile);
  IZVFile& file = *owner;
  void* same = nullptr;
  CHECK(CallSlot(&file, 0, &__uuidof(IUnknown), &same) == S_OK);
  CHECK(same == &file);
  CHECK(CallSlot(&file, 0, &__uuidof(IClassFactory), &same) == E_NOINTERFACE);
  CHECK(same == nullptr);
  // The successful query took a second reference, so this makes 3; two releases leave the one that
  // the owner gives up.
  CHECK(CallSlot(&file, 1) == 3);
  CHECK(CallSlot(&file, 2) == 2);
  CHECK(CallSlot(&file, 2) == 1);

  DWORD count = 0;
  int64_t number = 0;
  char bytes[8] = {};
  REQUIRE(CallSlot(&file, 3, path.c_str(), 0x03) == S_OK);
  CHECK(CallSlot(&file, 5, "abcdef", 6, &count) == S_OK);
  CHECK(CallSlot(&file, 6, int64_t{-1}, FILE_BEGIN, &number) == E_FAIL);
  // Two before the end of "abcdef" is 4, so a read of 7 bytes finds only "ef". Leftovers of the
  // old contents would move that end.
  CHECK(CallSlot(&file, 6, int64_t{-2}, FILE_END, nullptr) == S_OK);
  CHECK(CallSlot(&file, 4, bytes, 7, &count) == S_OK);
  CHECK(std::string(bytes, count) == "ef");
  CHECK(CallSlot(&file, 11, int64_t{1}, bytes, 0, &count) == E_INVALIDARG);
  CHECK(CallSlot(&file, 11, int64_t{1}, bytes, 2, &count) == S_OK);
  CHECK(std::string(bytes, count) == "bc");
  // The read through slot 11 began at 1, took 2 bytes and left the position behind them.
  CHECK(CallSlot(&file, 7, &number) == S_OK);
  CHECK(number == 3);
  CHECK(CallSlot(&file, 8, int64_t{4}, nullptr) == S_OK);
  CHECK(CallSlot(&file, 9, &number) == S_OK);
  CHECK(number == 4);
  CHECK(CallSlot(&file, 10) == S_OK);
  CHECK(ReadBytes(path) == "abcd");

  wchar_t name[MAX_PATH] = L"untouched";
  DWORD length = path.size();
  // Room for the characters without the terminator is too little: the buffer stays as it was, and
  // the length becomes the one to ask with next.
  CHECK(CallSlot(&file, 12, name, &length) == S_OK);
  CHECK(std::wstring(name) == L"untouched");
  CHECK(length == path.size() + 1);
  CHECK(CallSlot(&file, 12, name, &length) == S_OK);
  CHECK(name == path);
}

TEST_CASE("the flags of an open decide access, sharing and lifetime") {
  const std::wstring path = MakeFile(WorkPath(L"file"));
  const UniqueRef<IZVFile> file(new ZVFile), other(new ZVFile);
  REQUIRE(file->Open(path.c_str(), 0) == S_OK);
  CHECK(file->Write("a", 1, nullptr) == E_FAIL);
  CHECK(other->Open(path.c_str(), IZVFile::kWritable) == S_OK);
  CHECK(other->Open(L"", 0) == E_FAIL);
  // This open denies other writers, so it works only if the failed open above made the other
  // object drop its writable file.
  REQUIRE(file->Open(path.c_str(), IZVFile::kShareReadOnly) == S_OK);
  CHECK(other->Open(path.c_str(), IZVFile::kWritable) == E_FAIL);

  REQUIRE(file->Open(path.c_str(), IZVFile::kTemporary) == S_OK);
  CHECK(file->Write("a", 1, nullptr) == S_OK);
  CHECK(other->Open(path.c_str(), 0) == E_FAIL);
  CHECK(file->Open(WorkPath(L"missing").c_str(), 0) == E_FAIL);
  CHECK_FALSE(PathExists(path));
  CHECK(file->Tell(nullptr) == E_FAIL);
}

TEST_CASE("a sealed file gives its payload, whatever follows it") {
  for (const std::string& payload : {std::string(), std::string("a\0b\xFF plain", 10)}) {
    CHECK(ReadSealedDataFile(MakeFile(WorkPath(L"sealed"), SealBytes(payload) + "more")) ==
          payload);
  }
}

TEST_CASE("a damaged sealed file gives nothing") {
  // The header is 32 bytes long, so the payload starts at 32. In 32 bits, 0xFFFFFFF0 + 32 wraps to
  // 16, which would look like a size that fits the file.
  const std::string good = SealBytes("the payload");
  const struct {
    const char* damage;
    std::string bytes;
  } cases[] = {
      {"short header", good.substr(0, 31)},
      {"short payload", good.substr(0, good.size() - 1)},
      {"magic", Patched(good, 0, 0)},
      {"format tag", Patched(good, 4, 0xAE110100)},
      {"a size that no memory holds", Patched(good, 20, 0x7FFFFFF0)},
      {"a size that wraps", Patched(good, 20, 0xFFFFFFF0)},
      {"seed", Patched(good, 24, 1)},
      {"stored check value", Patched(good, 28, 1)},
      {"payload", Patched(good, 32, 1)},
  };
  for (const auto& each : cases) {
    INFO(std::string(each.damage));
    CHECK_FALSE(ReadSealedDataFile(MakeFile(WorkPath(L"sealed"), each.bytes)));
  }
  CHECK_FALSE(ReadSealedDataFile(WorkPath(L"missing")));
}

}  // namespace
}  // namespace zjunksweep

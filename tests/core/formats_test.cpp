#include "core/formats/json.h"
#include "core/formats/little_endian.h"
#include "core/formats/tq_dat_lib.h"
#include "core/formats/xml.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

std::string Repeat(std::string_view text, int count) {
  std::string result;
  while (count-- > 0) result += text;
  return result;
}

bool WriteText(const std::wstring& path, std::string_view text) {
  return TqDatLibWriteFile(TqDatLibEncodeParam3(1, 0, text).GetEncodeParam(), path);
}

TEST_CASE("the container's bytes") {
  const std::wstring path = WorkPath(L"c.dat");
  REQUIRE(WriteText(path, "hello"));
  const std::string file = ReadBytes(path);
  REQUIRE(file.size() == 86);
  CHECK(file.starts_with("HLQT"));
  std::vector<uint32_t> words;
  for (size_t offset = 4; offset < 48; offset += 4)
    words.push_back(ReadLittleEndian<uint32_t>(file, offset));
  CHECK(words == std::vector<uint32_t>{80, 1, 0, 1, 1, 86, 0, 0, 80, 6, 1});
  CHECK((file[80] ^ file[48]) == 'h');
  CHECK(TqDatLibLoadText(path) == "hello");

  const std::string with_zero("a\0b", 3);
  MakeFile(path, EncodeContainer({.word_a = 9, .body = with_zero, .scramble = 7}));
  CHECK(TqDatLibReadFile(path)->body == with_zero);
  CHECK(TqDatLibLoadText(path) == "a");
  REQUIRE(WriteText(path, ""));
  CHECK(ReadBytes(path).size() == 80);
  CHECK(TqDatLibLoadText(path) == "");

  SetThreadLocale(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
  CHECK(TqDatLibEncodeParam2(1, 0, L"中").GetEncodeParam().body == std::string("\xD6\xD0", 3));
}

TEST_CASE("a damaged container is refused") {
  const std::string good = EncodeContainer({.body = "hello"});
  const auto patched = [&](size_t offset, const std::string& bytes) {
    return std::string(good).replace(offset, bytes.size(), bytes);
  };
  for (const std::string& file :
       {good.substr(0, 79), good + 'x', patched(0, "X"), patched(36, "\x51"),
        patched(36, "\xFF\xFF\xFF\xFF"), patched(40, "\xFF\xFF\xFF\xFF"), patched(44, "\2")}) {
    CHECK_FALSE(DecodeContainer(file));
  }
}

BOOL WINAPI WriteNothing(HANDLE, const void*, DWORD, DWORD* written, OVERLAPPED*) {
  *written = 0;
  return TRUE;
}

TEST_CASE("a failed write leaves the old file whole and nothing beside it") {
  const std::wstring path = MakeContainer(WorkPath(L"c.dat"), "old");
  {
    const ImportHook disk_full(nullptr, "WriteFile", WriteNothing);
    CHECK_FALSE(WriteText(path, "new"));
  }
  {
    const UniqueHandle lock = LockAgainstAll(path);
    CHECK_FALSE(WriteText(path, "new"));
  }
  CHECK(TqDatLibLoadText(path) == "old");
  CHECK(ListTree(WorkPath()) == Texts{L"c.dat"});
}

TEST_CASE("XML attributes are found in any case, and their bytes arrive unchanged") {
  TiXmlDocument document;
  REQUIRE(ParseXmlBuffer(
      "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?><!-- <a> -->"
      "<a ID='1' id='2' lines='a\r\r\nb\n\r' ansi='\xE6' refs='&#x4E2D;&#65;&lt;R&D'>"
      "<b/><B/><b><![CDATA[<&#x4E2D;]]></b></a>",
      document));
  const TiXmlElement& root = *document.RootElement();
  CHECK(AttributeInt(root, "id") == 1);
  CHECK(AttributeInt(root, "i d", -1) == -1);
  CHECK(AttributeText(root, "Lines") == L"a\n\nb\n\n");
  CHECK(std::string(FindAttribute(root, "ansi")) == "\xE6");
  CHECK(AttributeText(root, "refs") == L"中A<R&D");
  Texts texts;
  for (const TiXmlElement& child : ChildElements(&root, "b")) texts.push_back(ElementText(child));
  CHECK(texts == Texts{L"", L"<&#x4E2D;"});
}

TEST_CASE("damaged and deeply nested documents are refused") {
  constexpr int kDeep = 100'000;
  for (const std::string& text :
       {std::string(), std::string("<a>"), std::string("<a b='\xF0"), std::string("<a></b>"),
        std::string("<a>\0</a>", 8), Repeat("<a>", kDeep) + Repeat("</a>", kDeep),
        Repeat("<a b='></a>'>", kDeep), Repeat("<a><!--</a>-->", kDeep),
        Repeat("<a>&#x</a>x41;", 1) + Repeat("<a>", kDeep),
        Repeat("<a><?xml version='></a>'?>", kDeep) + "<a>"}) {
    TiXmlDocument document;
    CAPTURE(text.substr(0, 30));
    CHECK_FALSE(ParseXmlText(text, document));
  }
  CHECK_FALSE(ParseJson(Repeat("[", kDeep) + Repeat("]", kDeep)));
  CHECK_FALSE(ParseJson("{\"a\": "));
  CHECK(ParseJson("{/* c */ \"a\": 1}").value()["a"].asInt() == 1);
}

}  // namespace

}  // namespace zjunksweep

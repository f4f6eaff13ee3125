// The places that mappings read from the registry lead rules to.
#include "core/platform/win32.h"

#include <sddl.h>

#include <optional>
#include <string>
#include <vector>

#include "core/platform/unique_resource.h"
#include "core/text/strings.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/registry.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

constexpr char kCache[] = R"(<dir path="%m%\Cache" wildcard="*"/>)";

std::string Escaped(std::wstring_view text) {
  return WideToUtf8String(ReplaceAll(ReplaceAll(text, L"<", L"&lt;"), L">", L"&gt;"));
}

// An item's body in which "%m%" stands for the value "dir" of that key, whose path begins with the
// root's name.
std::string RegMappedRules(std::wstring_view key_path, std::string_view rules) {
  return R"(<os><mapping><regInfo name="m" valName="dir" keyPath=")" + Escaped(key_path) +
         R"("/></mapping><execute subid="0">)" + std::string(rules) + "</execute></os>";
}

// A rule for the folder "Cache" in this folder below the working folder, where the mapping stands.
std::string CacheBelow(std::wstring_view folder) {
  return R"(<dir path=")" + Escaped(WorkPath(folder)) + R"(\%m%\Cache" wildcard="*"/>)";
}

std::wstring UserSidText() {
  UniqueHandle token;
  OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put());
  char buffer[256];
  DWORD size = 0;
  UniqueLocal<wchar_t*> text;
  Require(GetTokenInformation(token.get(), TokenUser, buffer, sizeof buffer, &size) &&
              ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, text.put()),
          L"user");
  return text.get();
}

TEST_CASE("a key that locks the library out keeps its access list, and is read only by backup") {
  const TestKey machine(HKEY_LOCAL_MACHINE, L"Software\\ZjsLockedMapping");
  machine.Set(L"Locked", L"dir", TextValue(WorkPath(L"locked")));
  const std::wstring locked_list = Concat(L"D:P(A;;KA;;;SY)(D;;KA;;;", UserSidText(), L")");
  machine.SetAccessList(L"Locked", locked_list);
  const std::wstring before = machine.AccessList(L"Locked");
  MakeFile(WorkPath(L"locked\\Cache\\a.tmp"));

  const std::wstring key_path = L"HKEY_LOCAL_MACHINE\\" + machine.Path();
  TestEngine engine({{1, 1, RegMappedRules(key_path + L"\\Locked", kCache)},
                     {2, 1, RegMappedRules(key_path + L"\\<^lock>", kCache)}});
  const Texts found = engine.Scan({1, 2});
  CHECK(machine.AccessList(L"Locked") == before);
  const bool can_back_up = CanReadByBackup(HKEY_LOCAL_MACHINE, machine.Path(L"Locked"));
  CHECK(found == (can_back_up ? Texts{L"locked\\Cache\\a.tmp", L"locked\\Cache\\a.tmp"} : Texts{}));
}

TEST_CASE("only a text value names a place, and a plain one leads the clean there") {
  const TestKey key(HKEY_CURRENT_USER, L"Software\\ZjsMappedPlaces");
  const auto set = [&](const wchar_t* subkey, const RegValue& value) {
    key.Set(subkey, L"dir", value);
    return L"HKEY_CURRENT_USER\\" + key.Path(subkey);
  };
  const std::wstring bin = WorkPath(L"bin");
  const std::string bin_bytes(reinterpret_cast<const char*>(bin.c_str()),
                              (bin.size() + 1) * sizeof(wchar_t));
  const std::wstring multi = WorkPath(L"multi") + L'\0' + WorkPath(L"other") + L'\0';
  // "C:" in a number, which a rule may go on from to anywhere on the drive.
  const std::string after_drive =
      R"(<dir path="%m%)" + Escaped(WorkPath(L"dword").substr(2)) + R"(\Cache" wildcard="*"/>)";
  for (const wchar_t* folder : {L"sz", L"expand", L"multi", L"other", L"bin", L"dword"})
    MakeFile(WorkPath(Concat(folder, L"\\Cache\\a.tmp")));

  TestEngine engine({
      {1, 1, RegMappedRules(set(L"sz", TextValue(WorkPath(L"sz"))), kCache)},
      {2, 1, RegMappedRules(set(L"expand", TextValue(WorkPath(L"expand"), REG_EXPAND_SZ)), kCache)},
      {3, 1, RegMappedRules(set(L"multi", TextValue(multi, REG_MULTI_SZ)), kCache)},
      {4, 1, RegMappedRules(set(L"bin", {REG_BINARY, bin_bytes}), kCache)},
      {5, 1, RegMappedRules(set(L"dword", DwordValue(0x003A0043)), after_drive)},
  });
  const Texts found = {L"expand\\Cache\\a.tmp", L"multi\\Cache\\a.tmp", L"sz\\Cache\\a.tmp"};
  CHECK(engine.Scan({1, 2, 3, 4, 5}) == found);
  CHECK(engine.Clean({1, 2, 3, 4, 5}).size() == 3);
  for (const wchar_t* folder : {L"sz", L"expand", L"multi"})
    CHECK(ListTree(WorkPath(folder)) == Texts{L"Cache"});
  for (const wchar_t* folder : {L"other", L"bin", L"dword"})
    CHECK(ListTree(WorkPath(folder)) == Texts{L"Cache", L"Cache\\a.tmp"});
}

TEST_CASE("a mapping without a value makes its rule name nothing, wherever it stands") {
  const TestKey key(HKEY_CURRENT_USER, L"Software\\ZjsMappedPlaces");
  MakeFile(WorkPath(L"base\\%m%\\Cache\\a.tmp"));
  MakeFile(WorkPath(L"base\\x\\%m%\\Cache\\b.tmp"));
  std::vector<TestItem> items;
  const auto add = [&](const wchar_t* subkey, std::optional<std::wstring> value) {
    if (value) key.Set(subkey, L"dir", TextValue(*value));
    const std::wstring key_path = L"HKEY_CURRENT_USER\\" + key.Path(subkey);
    items.push_back({items.size() + 1, 1, RegMappedRules(key_path, CacheBelow(L"base"))});
    items.push_back({items.size() + 1, 1,
                     RegMappedRules(key_path, R"(<dir path=")" + Escaped(WorkPath(L"base")) +
                                                  R"(\%m%" wildcard="*" recursion="1"/>)")});
  };
  add(L"missing", std::nullopt);
  add(L"empty", L"");
  add(L"blank", L"   ");
  add(L"quotes", L"\"\"");
  add(L"separator", L"\\");
  // A short value lets the search pass over the token behind it.
  items.push_back({items.size() + 1, 1,
                   MappedRules(L"x", R"(<dir path=")" + Escaped(WorkPath(L"base")) +
                                         R"(\%m%\%m%\Cache" wildcard="*"/>)")});
  TestEngine engine(RuleXml(items));
  CHECK(engine.Scan({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}).empty());
}

TEST_CASE("a value inside a path never leads out of it") {
  const TestKey user(HKEY_CURRENT_USER, L"Software\\ZjsMappedPlaces");
  const TestKey machine(HKEY_LOCAL_MACHINE, L"Software\\ZjsMappedPlaces");
  user.Set({}, L"dir", TextValue(L"..\\other"));
  machine.Set({}, L"dir", TextValue(L"sub\\..\\..\\other"));
  MakeFile(WorkPath(L"other\\Cache\\a.tmp"));
  MakeFile(WorkPath(L"base\\inside\\Cache\\b.tmp"));
  TestEngine engine({
      {1, 1, RegMappedRules(L"HKEY_CURRENT_USER\\" + user.Path(), CacheBelow(L"base"))},
      {2, 1, RegMappedRules(L"HKEY_LOCAL_MACHINE\\" + machine.Path(), CacheBelow(L"base"))},
      {3, 1, MappedRules(L"inside;..\\other", CacheBelow(L"base"))},
  });
  CHECK(engine.Scan({1, 2, 3}) == Texts{L"base\\inside\\Cache\\b.tmp"});
}

}  // namespace

}  // namespace zjunksweep

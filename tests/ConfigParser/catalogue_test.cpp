#include "core/deletion/delete_helper.h"
#include "core/platform/os_version.h"
#include "rule_fixture.h"
#include "support/import_hook.h"
#include "support/library.h"
#include "zjunksweep/built_in_ids.h"

namespace zjunksweep {
namespace {

Texts NamesInGroup(const ZTrashConfigureManager& manager, uint32_t gid) {
  Texts names;
  for (const SoftItemInfo& info : manager.GetSoftInfosOfGroup(gid)) names.push_back(info.name);
  return names;
}

Texts PathsOfOsBlocks() {
  std::wstring blocks;
  for (const wchar_t* os : {L"XP", L"win7", L"Win8", L"other"}) {
    blocks += Concat(L"<os name='", os, L"'><execute><dir path='%W%\\", os, L"'/></execute></os>");
  }
  return PathsOf(LoadSoft(blocks).BuildSoftScanRules(kSoft)->rule_items);
}

TEST_CASE("a damaged database fails the load, and the next attempt starts afresh") {
  ZTrashConfigureManager manager;
  CHECK_FALSE(manager.Load());
  MakeFile(DataFilePath(L"zaccclear.dat"), "<r><groupdes/><softs/></r>");
  CHECK_FALSE(manager.Load());
  for (const wchar_t* document : {L"", L"<r version='1'><groupdes/><softs></r>", L"<r><softs/></r>",
                                  L"<r><groupdes><item gid='1'/></groupdes><Softs/></r>"}) {
    WriteRuleFile(document);
    CHECK_FALSE(manager.Load());
    CHECK(manager.version() == L"Unknow");
  }
  CHECK(manager.GetGroups().size() == 1);

  WriteRuleFile(L"<r Version='版本 3'><groupdes><item gid='1'/></groupdes><softs/></r>");
  CHECK(manager.Load());
  CHECK(manager.GetGroups().size() == 1);
  CHECK(WasLogged(L"Junksweep database version: 版本 3"));

  WriteRuleFile(L"damaged");
  CHECK(manager.Load());
  manager.Clear();
  CHECK(manager.GetGroups().empty());
  CHECK_FALSE(manager.Load());
  CHECK(manager.version() == L"版本 3");
}

TEST_CASE("groups keep the file's order, and an item belongs to the smallest that lists it") {
  const auto manager = LoadRules(
      L"<item gid='5' description='系统'><softlist><soft id='2' name='b' autokill='1'/>"
      L"  <soft id='1' name='a'/></softlist></item>"
      L"<item gid='2'><softlist><soft id='3' name='replaced'/></softlist></item>"
      L"<item gid='2'><softlist><soft id='2' name='later'/></softlist></item>"
      L"<item gid='-4'><softlist><soft id='1'/></softlist></item>",
      L"<item soft='1' defSel='0'><os/></item><item soft='9'/>");
  REQUIRE(manager.GetGroups().size() == 4);
  CHECK(manager.GetGroups()[0].description == L"系统");
  CHECK(NamesInGroup(manager, 5) == Texts{L"b", L"a"});
  CHECK(NamesInGroup(manager, 2) == Texts{L"b"});
  CHECK(NamesInGroup(manager, 3) == Texts{});
  CHECK(manager.GetGroupOfSoft(2) == 2);
  CHECK(manager.GetGroupOfSoft(1) == static_cast<uint32_t>(-4));
  CHECK(manager.GetGroupOfSoft(3) == kNoGroup);
  CHECK_FALSE(manager.GetSoftInfo(9));
  CHECK(manager.GetSoftName(9) == nullptr);

  const SoftItemInfo a = *manager.GetSoftInfo(1);
  const SoftItemInfo b = *manager.GetSoftInfo(2);
  CHECK((a.has_os_block && !a.autokill && a.default_selection == 0));
  CHECK((!b.has_os_block && b.autokill && b.default_selection == 1));
}

TEST_CASE("items with one id add up, and a rule that is the same counts once") {
  auto manager = LoadRules(
      L"<item gid='3'><softlist><soft id='7' name='App' autokill='2'/></softlist></item>",
      L"<item soft='7' defSel='0'><process name='a.exe'/><process/><os><execute>"
      L"  <dir path='C:\\a' wildcard='x;y'/></execute></os></item>"
      L"<item soft='7' removerepeat='1'><process name='a.exe'/><process name='A.exe'/><os>"
      L"  <execute><dir path='c:\\A' wildcard='X;Y'/><dir path='C:\\a' wildcard='y;x'/>"
      L"    <dir path='C:\\a' wildcard='x;y' filtration2='*'/></execute>"
      L"  <execute level='1'><dir path='C:\\a' wildcard='x;y'/></execute></os></item>");
  const ZTrashSoftScanConfig config = *manager.BuildSoftScanRules(kSoft);
  CHECK((config.soft_id == kSoft && config.gid == 3 && config.remove_repeat && config.autokill));
  CHECK(config.name == L"App");
  CHECK(config.process_names == Texts{L"a.exe", L"A.exe"});
  CHECK(PathsOf(config.rule_items) == Texts(4, L"C:\\a"));
  CHECK(manager.GetSoftInfo(kSoft)->default_selection == 1);
  CHECK_FALSE(manager.BuildSoftScanRules(8));
}

TEST_CASE("sub-items are the named sections, and the recycle bin is its own") {
  const auto manager = LoadRules(
      L"<item><softlist><soft id='1'/><soft id='2'/><soft id='61000088' name='Bin'/></softlist>"
      L"</item>",
      L"<item soft='1'><os><execute name='x' subid='9'/><execute subid='8'/>"
      L"  <execute name='y' subid='4'/><execute name='z' subid='9'/></os></item>"
      L"<item soft='2'><os><execute subid='1'/></os></item>"
      L"<item soft='3'><os><execute name='unlisted'/></os></item>"
      L"<item soft='0'><os><execute name='skipped'/></os></item>");
  CHECK(manager.GetSubItemCount(1) == 3);
  CHECK(manager.GetSubIds(1) == std::set<uint32_t>{4, 9});
  CHECK(std::wstring(manager.GetSubItemName(1, 9)) == L"x");
  CHECK(manager.GetSubItem(1, 1)->sub_id == 4);
  CHECK(std::wstring(manager.GetSubItem(1, 2)->name) == L"z");
  CHECK_FALSE(manager.GetSubItem(1, 3));
  CHECK_FALSE(manager.GetSubItemCount(2));
  CHECK(manager.GetSubIds(2).empty());
  CHECK(manager.GetSubItemCount(3) == 1);
  CHECK_FALSE(manager.GetSubItemCount(0));

  CHECK(manager.GetSubItemCount(kRecycleBinItem) == 1);
  CHECK(manager.GetSubIds(kRecycleBinItem) == std::set<uint32_t>{0});
  CHECK(std::wstring(manager.GetSubItem(kRecycleBinItem, 0)->name) == L"Bin");
  CHECK(std::wstring(manager.GetSubItemName(kRecycleBinItem, 0)) == L"Bin");
  CHECK(manager.GetSubItemName(kRecycleBinItem, 1) == nullptr);
}

TEST_CASE("only the blocks of the running system apply @winxp @win7 @win8") {
  const OsVersionType os = GetOsVersionType();
  CHECK(PathsOfOsBlocks() == (os == OsVersionType::kWindows8
                                  ? Texts{L"W\\win7", L"W\\Win8", L"W\\other"}
                              : os == OsVersionType::kWindows7 ? Texts{L"W\\win7", L"W\\other"}
                                                               : Texts{L"W\\XP", L"W\\other"}));
  CHECK(LoadSoft(L"<os name='win8'/>").GetSoftInfo(kSoft)->has_os_block ==
        (os == OsVersionType::kWindows8));
}

BOOL WINAPI ReportVersion10(OSVERSIONINFOW* version) {
  version->dwMajorVersion = 10;
  version->dwMinorVersion = 0;
  return TRUE;
}

TEST_CASE("version 10.0 gets the rules of Windows 7") {
  const ImportHook hook(nullptr, "GetVersionExW", ReportVersion10);
  CHECK(PathsOfOsBlocks() == Texts{L"W\\win7", L"W\\other"});
}

TEST_CASE("a section gives its dir rules, its dir2 rules and its first script, with their fields") {
  auto manager = LoadSoft(
      L"<os><execute subid='3' level='2'><script uuid='u' scfiletimelimit='15'/><script uuid='v'/>"
      L"<dir2 path='C:\\second' recursion='true' delFolder=' 1' visittimelimit=' '/>"
      L"<dir PATH='C:\\first' recursion='1' delFolder='1' depth='4' depth2='9' nameRegular='^a'"
      L"  wildcard2='*.b' filtration2='c' filetimelimit='5;60' filetimelimit2='7;'"
      L"  visittimelimit=' 30' deloldver='1' currentver='now'/></execute>"
      L"<execute><script uuid='w' scfiletimelimit=''/></execute><execute><script/></execute>"
      L"<execute><dir filetimelimit=';9' filetimelimit2=' ;9'/></execute></os>");
  const auto rules = manager.BuildSoftScanRules(kSoft)->rule_items;
  const ZJunkSweepRuleItem expected[] = {
      {.sub_id = 3,
       .level = 2,
       .path = L"C:\\first",
       .del_folder = true,
       .depth = 4,
       .name_regular = L"^a",
       .file_time_limit = {5, 60},
       .visit_time_limit = 30,
       .depth2 = 9,
       .wildcard2 = Texts{L"*.b"},
       .filtration2 = Texts{L"c"},
       .file_time_limit2 = AgeLimits{7},
       .del_old_ver = true,
       .current_ver = L"now"},
      {.sub_id = 3, .level = 2, .path = L"C:\\second", .recursion = false, .dir2 = true},
      {.sub_id = 3, .level = 2, .recursion = false, .uuid = L"u", .script_file_time_limit = 15},
      {.recursion = false, .uuid = L"w"},
      {.recursion = false, .file_time_limit = {0, 9}, .file_time_limit2 = AgeLimits{0, 9}},
  };
  REQUIRE(rules.size() == std::size(expected));
  for (size_t i = 0; i < rules.size(); ++i) CHECK_MESSAGE(rules[i].IsSame(expected[i]), i);
}

TEST_CASE("lists are trimmed, and a lone star is all of a wildcard and none of a filtration") {
  const struct {
    const wchar_t* value;
    Texts wildcard, filtration;
  } cases[] = {
      {L" a ; *.b;", {L"a", L"*.b"}, {L"a", L"*.b"}},
      {L"a; * ;b", {L"*.*"}, {L"a", L"b"}},
      {L"*.*", {L"*.*"}, {}},
      {L";a;;", {L"", L"a", L""}, {L"", L"a", L""}},
      {L"", {L""}, {L""}},
  };
  for (const auto& [value, wildcard, filtration] : cases) {
    const auto rules =
        ExpandRules(Concat(L"<dir wildcard='", value, L"' filtration='", value, L"'/>"));
    CHECK(rules.at(0).wildcard == wildcard);
    CHECK(rules.at(0).filtration == filtration);
  }
}

TEST_CASE("a Chinese name in a list is read from UTF-8 and from the ANSI code page @chinese") {
  MakeContainer(
      DataFilePath(L"zaccclear.dat"),
      "<r><groupdes><item><softlist><soft id='7'/></softlist></item></groupdes><softs>"
      "<item soft='7'><os><execute><dir filtration='文档.txt' wildcard='\xCE\xC4\xB5\xB5;b'/>"
      "</execute></os></item></softs></r>");
  ZTrashConfigureManager manager;
  REQUIRE(manager.Load());
  const ZJunkSweepRuleItem rule = manager.BuildSoftScanRules(kSoft)->rule_items.at(0);
  CHECK(rule.filtration == Texts{L"文档.txt"});
  CHECK(rule.wildcard == Texts{L"文档", L"b"});
}

TEST_CASE("complete special operations reach the deletion helper, those named item2 first") {
  LoadRules(L"",
            L"<item soft='7'><specialop><item op='1' file='a.*'/><item op='1'/>"
            L"<item2 file='b.dat'/><item2 op='2' powerful='1' file='a.dat'/>"
            L"<item op='1' file='b.*'/></specialop></item>");
  using enum SpecialOperation::Code;
  const ZDeleteHelper& helper = ZDeleteHelper::Instance();
  CHECK(helper.FindFileEntry(L"C:\\a.dat", kSoft) ==
        SpecialOperation{kHandOver, SpecialOperation::Condition::kInLayersMode});
  CHECK(helper.FindFileEntry(L"C:\\b.dat", kSoft) == SpecialOperation{kDeleteViaApi});
}

}  // namespace

}  // namespace zjunksweep

#include <shlobj.h>

#include "EnumDisk/rule_set.h"
#include "core/files/path_text.h"
#include "core/platform/environment.h"
#include "core/platform/host_paths.h"
#include "core/platform/scope_exit.h"
#include "core/platform/system_text.h"
#include "core/text/letter_case.h"
#include "support/disk_enum_files.h"
#include "support/files.h"
#include "support/registry.h"
#include "support/stock.h"
#include "support/test.h"
#include "support/user_rights.h"

namespace zjunksweep {
namespace {

using enum RuleKind;
using Ids = std::vector<uint32_t>;

constexpr RuleKey kOnlyRule = {kFirst, 1};

DiskEnumRuleSet Load(std::string_view items) {
  WriteEnumRules(items);
  DiskEnumRuleSet rules;
  rules.LoadAccEnumRules();
  return rules;
}

DiskEnumRuleSet RuleWith(const std::string& attributes) {
  return Load(EnumRuleItem(1, "<pattern id='1' mode='*' " + attributes + "/>"));
}

struct FilterCase {
  std::string attributes;
  Texts passing;
};

// Tries all the files against each rule.
void CheckFilters(const Texts& files, std::initializer_list<FilterCase> cases) {
  for (const FilterCase& c : cases) {
    CAPTURE(c.attributes);
    DiskEnumRuleSet rules = RuleWith(c.attributes);
    Texts passing = files;
    std::erase_if(passing, [&](const auto& path) { return !rules.FilterHit(kOnlyRule, path, 1); });
    CHECK(passing == c.passing);
  }
}

TEST_CASE("only complete rules of the two kinds are read, up to an item without a type") {
  const DiskEnumRuleSet rules =
      Load(EnumRuleItem(1,
                        "<pattern ID='7' Mode='*.tmp' filtertype='10;0x1f; 20;;zz' FilterType='3'"
                        " filtername=' 缓存.* ;b' sizelimit='1;1' SIZELIMIT='5000000000'/>"
                        "<pattern id='' mode='*'/><pattern id='8'/><Pattern id='9' mode='*'/>"
                        "<pattern id='0' mode='zero'/>",
                        4'000'000'000, " 3 ;-1;;0") +
           EnumRuleItem(2, "<pattern id='7' mode='first'/><pattern id='7' mode='second'/>") +
           EnumRuleItem(1, "<pattern id='10' mode='*'/>", 0) +
           EnumRuleItem(1, "<pattern id='11' mode='*'/>", 5, "-1") +
           EnumRuleItem(3, "<pattern id='12' mode='*'/>") + "<item/>" +
           EnumRuleItem(1, "<pattern id='13' mode='*'/>"));
  REQUIRE(rules.GetRuleIds(kFirst) == Ids{0, 7});
  REQUIRE(rules.GetRuleIds(kSecond) == Ids{7});
  CHECK(rules.GetRuleIds(RuleKind{3}).empty());
  CHECK(rules.FindRuleByKind({kSecond, 7})->pattern.text() == L"first");

  const AccEnumRule& rule = *rules.FindRuleByKind({kFirst, 7});
  CHECK(rule.soft_id == 4'000'000'000);
  CHECK(rule.sub_ids == Ids{3, 0});
  CHECK(rule.filter.filter_types == Ids{0x10, 0x1F, 0x20, 0, 3});
  CHECK(rule.filter.filter_names == Texts{L"缓存.*", L"b"});
  CHECK(rule.filter.size_limits.minimum == 5'000'000'000);
  CHECK(rule.filter.size_limits.maximum == 0);
}

TEST_CASE("a name goes to the first kind before the second, and to the lowest id") {
  const DiskEnumRuleSet rules =
      Load(EnumRuleItem(2, "<pattern id='1' mode='*.log'/><pattern id='2' mode='~$*.DOC?'/>") +
           EnumRuleItem(1,
                        "<pattern id='9' rulestyle='1' mode='a[0-9]\\.'/>"
                        "<pattern id='4' rulestyle='2' mode='?1.log'/>"
                        "<pattern id='3' rulestyle='1' mode='(unclosed'/>"
                        "<pattern id='5' mode='*缓存*'/>"));
  const std::pair<const wchar_t*, uint32_t> cases[] = {
      {L"a1.log", 4},    {L"xa2.log", 9},   {L"A2.LOG", 1}, {L"~$Report.docx", 2},
      {L"a缓存.bin", 5}, {L"(unclosed", 0}, {L"gol.", 0},   {L"", 0},
  };
  for (const auto& [name, id] : cases) {
    CHECK(rules.MatchName(name).value_or(NameMatch{}).rule.id == id);
  }
}

TEST_CASE("size limits are inclusive, and 0 is none") {
  const std::tuple<std::string, uint64_t, bool> cases[] = {
      {"0;1000", 1000, true},     {"0;1000", 1001, false}, {"1000;0", 999, false},
      {"1000", 1ull << 40, true}, {"1000;0", 1000, true},  {" ;1000", 1001, true},
  };
  for (const auto& [limits, size, passes] : cases) {
    CHECK(RuleWith("sizelimit='" + limits + "'").FilterHit(kOnlyRule, L"C:\\a", size) == passes);
  }
}

TEST_CASE("a locked, a missing or a future file does not pass as old") {
  const auto aged = [](const wchar_t* name, int64_t minutes) {
    SetAgeInMinutes(MakeFile(WorkPath(name)), minutes);
    return WorkPath(name);
  };
  const std::wstring old = aged(L"old", 25 * 60), young = aged(L"young", 23 * 60),
                     recent = aged(L"recent", 30), future = aged(L"future", -90),
                     missing = WorkPath(L"missing");
  const UniqueHandle locks[] = {LockAgainstAll(old), LockAgainstAll(young)};
  const Texts all = {old, young, recent, future, missing};
  CheckFilters(all, {{"filetimelimit='1440'", {old}},
                     {"filetimelimit='0;60'", {recent, future}},
                     {"filetimelimit='-1;60'", all}});
}

TEST_CASE("names and whole paths are included and excluded, without the file-type module too") {
  const std::wstring c = L"C:\\PAGEFILE.SYS", d = L"D:\\pagefile.sys", deep = L"D:\\x.sys\\a",
                     own = HostPath(L"a.log"), log1 = MakeFile(L"D:\\log1\\a"),
                     log3 = MakeFile(L"D:\\Log3\\a");
  SetEnvironmentVariableW(L"PLACE", L"D:\\x.sys\\");
  CheckFilters({c, d, deep, own, log1, log3},
               {
                   {"filtername='a;*.sys'", {own}},
                   {"includepath='%AllDisk%\\pagefile.sys'", {c, d}},
                   {"filterpath='%alldisk%\\pagefile.sys;D:\\log1'", {deep, own, log1, log3}},
                   {"includepath='%place%\\a;%ravo_install%\\a.log'", {deep, own}},
                   {"includepath='%alldisk%\\&lt;^log[0-9]+$&gt;\\a'", {log1}},
                   {"includepath='D:\\log1\\a;D:\\log3\\a' filterpath='d:\\LOG1\\a'", {log3}},
                   {"includepath='D:\\nowhere\\&lt;.&gt;\\a'", {}},
                   {"includepath='%no_such_variable%\\a'", {}},
               });
}

TEST_CASE("an exclusion holds through a folder link and a short name") {
  const std::wstring kept = MakeFile(L"D:\\a long folder name\\a");
  const std::wstring linked = MakeFolderLink(L"D:\\link", WorkPath(L"target")) + L"\\a";
  const std::wstring short_name = QuerySystemText([&](wchar_t* buffer, DWORD size) {
    return GetShortPathNameW(GetParentFolder(kept).c_str(), buffer, size);
  });
  REQUIRE(short_name.find(L'~') != std::wstring::npos);
  SetEnvironmentVariableW(L"SHORT", short_name.c_str());
  CheckFilters({kept, linked}, {{"filterpath='D:\\&lt;.&gt;\\a'", {}},
                                {"includepath='D:\\&lt;.&gt;\\a'", {kept}},
                                {"filterpath='%short%\\a'", {linked}}});
}

TEST_CASE("a path that a variable of the user's begins names only what the user could delete") {
  const OtherUserProfile other_user(L"D:\\Profiles\\ann");
  const std::wstring own = MakeFile(L"D:\\own\\a"), others = MakeFile(L"D:\\Profiles\\ann\\a"),
                     listed = MakeFile(L"D:\\listed\\x\\a");
  SetEnvironmentVariableW(L"OWN", L"D:\\own");
  SetEnvironmentVariableW(L"OTHER", L"D:\\Profiles\\ann");
  SetEnvironmentVariableW(L"PATTERN", L"D:\\listed\\<.>");
  CheckFilters(
      {own, others, listed},
      {{"includepath='%own%\\a;%other%\\a;%pattern%\\a;D:\\&lt;^l.*&gt;\\x\\a'", {own, listed}},
       {"filterpath='%other%\\a'", {own, listed}}});
  {
    // The right to delete the folder itself lets the user delete nothing in it.
    const UserRightsByPath folder_only(nullptr, [](const std::wstring& path) -> ACCESS_MASK {
      return EqualsNoCase(path, L"D:\\own") ? FILE_GENERIC_READ | DELETE : FILE_GENERIC_READ;
    });
    CheckFilters({own}, {{"includepath='%own%\\a'", {}}});
  }
  const UserMayNotDelete refused(nullptr);
  CheckFilters({own}, {{"includepath='%own%\\a'", {}}, {"includepath='D:\\own\\a'", {own}}});
}

TEST_CASE("a path that a variable of the user's begins names no place that all users share") {
  const std::wstring documents = GetShellFolder(CSIDL_COMMON_DOCUMENTS);
  const std::wstring shared = MakeFile(documents + L"\\zjs.tmp"), root = MakeFile(L"D:\\zjs.tmp");
  const ScopeExit remove_shared([&] { DeleteFileW(shared.c_str()); });
  SetEnvironmentVariableW(L"SHARED", documents.c_str());
  SetEnvironmentVariableW(L"ROOT", L"D:\\");
  CheckFilters({shared, root}, {{"includepath='%shared%\\zjs.tmp;%root%\\zjs.tmp'", {}},
                                {"filterpath='%shared%\\zjs.tmp'", {root}}});
}

TEST_CASE("path lists are expanded once") {
  DiskEnumRuleSet rules = RuleWith("includepath='D:\\&lt;.&gt;'");
  CHECK(rules.FilterHit(kOnlyRule, MakeFile(L"D:\\early"), 1));
  CHECK_FALSE(rules.FilterHit(kOnlyRule, MakeFile(L"D:\\late"), 1));
}

TEST_CASE("a file's type is the module's answer, and 0 when there is none") {
  const std::wstring a = MakeFile(WorkPath(L"a"), "A"), b = MakeFile(WorkPath(L"b"), "B"),
                     failing = MakeFile(WorkPath(L"failing"), "!"), missing = WorkPath(L"missing");
  const Texts all = {a, b, failing, missing};
  const auto check_without_module = [&] {
    CheckFilters(all, {{"includetype='41'", {}}, {"filtertype='41'", all}, {"filtertype='0'", {}}});
  };
  check_without_module();

  InstallFileTypeModule();
  CheckFilters(all, {{"includetype='41'", {a}},
                     {"filtertype='0x41'", {b, failing, missing}},
                     {"includetype='41;42;21' filtertype='41'", {b}},
                     {"includetype='0'", {failing, missing}}});
  CHECK(RecordedCalls(L"zupcore") == Texts(4, L"release"));

  SetEnvironmentVariableW(L"ZUPCORE_REFUSE", L"1");
  check_without_module();
  CHECK(GetModuleHandleW(L"zupcore.dat") == nullptr);
}

}  // namespace
}  // namespace zjunksweep

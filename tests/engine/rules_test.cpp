// What the rules of an item find.
#include <shlobj.h>

#include <optional>
#include <utility>
#include <vector>

#include "core/files/path_text.h"
#include "core/platform/environment.h"
#include "core/platform/scope_exit.h"
#include "core/platform/unique_resource.h"
#include "core/platform/wow64.h"
#include "core/registry/reg_key.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/planted_entries.h"
#include "support/registry.h"
#include "support/stock.h"
#include "support/system_links.h"
#include "support/test.h"
#include "support/user_rights.h"

namespace zjunksweep {
namespace {

// Saved Games has no CSIDL number, so its path has to be got through this known-folder id.
constexpr GUID kSavedGames = {
    0x4c5c32ff, 0xbb9d, 0x43b0, {0xb5, 0xb4, 0x2d, 0x72, 0xe5, 0x4e, 0xaa, 0xa4}};

// The attributes go into the dir rule as they stand. Paths in found are relative to the working
// folder, except for that folder itself, and sorted by character code, so capitals come before
// small letters.
struct RuleCase {
  std::string attributes;
  Texts found;
};

// Each case is an item with one rule for the working folder.
void CheckRules(const std::vector<RuleCase>& cases, bool layers_mode = false) {
  std::vector<TestItem> items;
  for (const RuleCase& rule : cases)
    items.push_back({items.size() + 1, 1, Rules(Dir(L"", rule.attributes))});
  TestEngine engine(RuleXml(items));
  engine->EnableLayersReport(layers_mode);
  for (uint32_t i = 0; i < cases.size(); ++i) {
    CAPTURE(cases[i].attributes);
    // One engine serves all cases, so the reset keeps what one case found out of the next. Item
    // ids start at 1, which makes case i item i + 1.
    engine->Reset();
    CHECK(engine.Scan({i + 1}) == cases[i].found);
  }
}

void Plant(const Texts& relative_paths) {
  for (const std::wstring& path : relative_paths) MakeFile(WorkPath(path));
}

void PlantAges() {
  // The numbers are minutes before now: future lies ten hours ahead, new is half an hour old, and
  // old, at 25 hours, is just past the limit of 1440 that the cases use.
  for (const auto& [name, minutes] : {std::pair{L"future", -600}, {L"new", 30}, {L"old", 1500}})
    SetAgeInMinutes(MakeFile(WorkPath(name)), minutes);
}

TEST_CASE("a mapping finds nothing where all users share or in another user's profile") {
  const OtherUserProfile other_user(WorkPath(L"Profiles\\ann"));
  Plant({L"Profiles\\ann\\Documents\\thesis.doc", L"Profiles\\ann\\AppData\\Vendor\\cache.dat"});
  const std::wstring own_cache =
      MakeFile(GetShellFolder(CSIDL_LOCAL_APPDATA) + L"\\JunkSweepTest\\a.dat");
  const std::wstring saved_games =
      MakeFile(GetKnownFolder(kSavedGames) + L"\\JunkSweepTest\\b.sav");
  const std::wstring favorite = MakeFile(GetShellFolder(CSIDL_FAVORITES) + L"\\JunkSweepTest.url");
  // These files lie in the real profile, not in the working folder. They go before their folders
  // because RemoveDirectoryW takes only empty ones, and the favorite's parent is left out because
  // it is the user's Favorites folder itself.
  const ScopeExit remove_own_files([&] {
    for (const std::wstring& file : {own_cache, saved_games, favorite}) DeleteFileW(file.c_str());
    for (const std::wstring& file : {own_cache, saved_games})
      RemoveDirectoryW(GetParentFolder(file).c_str());
  });
  constexpr char kSweep[] = R"(<dir path="%m%" wildcard="*" recursion="1" depth="9"/>)";
  const auto sweep_below = [](std::string_view folder) {
    return R"(<dir path="%m%\)" + std::string(folder) +
           R"(" wildcard="*" recursion="1" depth="9"/>)";
  };
  // Items 5 and 8 have the same form, a mapping plus a folder that the rule adds, but item 5 ends
  // up in ann's profile while item 8 reaches one narrow folder of the user's own. Items 3, 6 and 7
  // would sweep a whole folder of the user's and are refused, so item 8 alone finds its file.
  TestEngine engine(
      {{1, 1, MappedRules(WorkPath(L"Profiles"), kSweep)},
       {2, 1, MappedRules(WorkPath(L"Profiles\\ann"), kSweep)},
       {3, 1, MappedRules(GetParentFolder(GetShellFolder(CSIDL_APPDATA)), kSweep)},
       {4, 1, MappedRules(WorkPath(L"Profiles\\ann\\AppData\\Vendor"), kSweep)},
       {5, 1, MappedRules(WorkPath(L"Profiles\\ann"), sweep_below("AppData"))},
       {6, 1, MappedRules(GetKnownFolder(kSavedGames), kSweep)},
       {7, 1, MappedRules(GetShellFolder(CSIDL_FAVORITES), kSweep)},
       {8, 1, MappedRules(GetShellFolder(CSIDL_LOCAL_APPDATA), sweep_below("JunkSweepTest"))}});
  CHECK(engine.Scan({1, 2, 3, 4, 5, 6, 7, 8}) == Texts{own_cache});
}

TEST_CASE("the user's environment moves none of the places that all users share") {
  const std::wstring profile = WorkPath(L"Profiles\\ann");
  // With the drive written as a variable, where this profile lies depends on SystemDrive too.
  // substr(2) cuts off the drive letter and its colon, so C:\x becomes %SystemDrive%\x.
  const OtherUserProfile other_user(L"%SystemDrive%" + profile.substr(2));
  constexpr char kSweep[] = R"(<dir path="%m%" wildcard="zjs.tmp" recursion="1" depth="9"/>)";
  // The folders of 64-bit programs, which a 32-bit process on 32-bit Windows does not know.
  Texts folders = {profile + L"\\AppData", profile + L"\\AppData"};
  if (IsWow64())
    folders = {GetEnvironmentValue(L"ProgramW6432"), GetEnvironmentValue(L"CommonProgramW6432")};
  Texts planted;
  const ScopeExit remove_planted([&] {
    for (const std::wstring& file : planted) DeleteFileW(file.c_str());
  });
  MakeFile(profile + L"\\AppData\\Vendor\\zjs.tmp");
  std::vector<TestItem> items = {{1, 1, MappedRules(profile + L"\\AppData\\Vendor", kSweep)}};
  for (const std::wstring& folder : folders) {
    planted.push_back(MakeFile(folder + L"\\zjs.tmp"));
    items.push_back({items.size() + 1, 1, MappedRules(folder, kSweep)});
  }
  for (const int csidl : {CSIDL_WINDOWS, CSIDL_PROGRAM_FILES, CSIDL_COMMON_APPDATA}) {
    planted.push_back(MakeFile(GetShellFolder(csidl) + L"\\zjs.tmp"));
    items.push_back({items.size() + 1, 1, MappedRules(GetShellFolder(csidl), kSweep)});
  }
  // Some of the folders above were read from these variables, so the change waits until everything
  // is planted. The engine is made after it and meets only the changed values.
  for (const wchar_t* name :
       {L"SystemDrive", L"SystemRoot", L"windir", L"ProgramFiles", L"ProgramData",
        L"ALLUSERSPROFILE", L"ProgramW6432", L"CommonProgramW6432"}) {
    SetEnvironmentVariableW(name, WorkPath(L"users").c_str());
  }
  TestEngine engine(RuleXml(items));
  CHECK(engine.Scan({1, 2, 3, 4, 5, 6}).empty());
}

TEST_CASE("a system's link leads a mapping into another user's profile no more than a name does") {
  const OtherUserProfile other_user(WorkPath(L"Profiles\\ann"));
  Plant({L"Profiles\\ann\\AppData\\Vendor\\cache.dat", L"Shared\\Vendor\\cache.dat"});
  // As "C:\\Documents and Settings" leads to the folder of the profiles.
  MakeFolderLink(WorkPath(L"Old Profiles"), WorkPath(L"Profiles"));
  // The counterpart that must be found: the same kind of link, but to a folder outside the other
  // user's profile.
  MakeFolderLink(WorkPath(L"Old Shared"), WorkPath(L"Shared"));
  constexpr char kSweep[] = R"(<dir path="%m%" wildcard="*" recursion="1" depth="9"/>)";
  TestEngine engine({{1, 1, MappedRules(WorkPath(L"Old Profiles\\ann\\AppData\\Vendor"), kSweep)},
                     {2, 1, MappedRules(WorkPath(L"Old Profiles\\ann"), kSweep)},
                     {3, 1, MappedRules(WorkPath(L"Old Shared\\Vendor"), kSweep)}});
  const SystemOwnedLinks system_links(engine.module());
  CHECK(engine.Scan({1, 2, 3}) == Texts{L"Old Shared\\Vendor\\cache.dat"});
}

TEST_CASE("the default and the all-users profiles that Windows XP names are shared places") {
  const RegKey list = RegKey::Open(HKEY_LOCAL_MACHINE,
                                   L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList",
                                   KEY_READ | KEY_SET_VALUE);
  const auto profiles = list.Read(L"ProfilesDirectory");
  REQUIRE((profiles && profiles->IsText()));
  const std::wstring folder = ExpandEnvironment(profiles->Text());
  Texts files;
  std::vector<std::pair<std::wstring, std::optional<RegValue>>> saved;
  // Set up before the first change and reading its lists by reference, so a REQUIRE that fails
  // halfway still undoes what was done until then. A value that did not exist before has an empty
  // optional and is deleted instead of written.
  const ScopeExit restore([&] {
    for (const auto& [name, value] : saved) {
      if (value) list.Write(name, *value);
      if (!value) RegDeleteValueW(list.get(), name.c_str());
    }
    for (const std::wstring& file : files) {
      DeleteFileW(file.c_str());
      RemoveDirectoryW(GetParentFolder(file).c_str());
    }
  });
  for (const wchar_t* name : {L"DefaultUserProfile", L"AllUsersProfile"}) {
    saved.emplace_back(name, list.Read(name));
    const std::wstring profile = Concat(L"JunkSweepTest ", name);
    REQUIRE(list.Write(name, TextValue(profile)) == ERROR_SUCCESS);
    files.push_back(MakeFile(Concat(folder, L"\\", profile, L"\\ntuser.dat")));
  }
  constexpr char kSweep[] = R"(<dir path="%m%" wildcard="*" recursion="1" depth="9"/>)";
  TestEngine engine({{1, 1, MappedRules(GetParentFolder(files[0]), kSweep)},
                     {2, 1, MappedRules(GetParentFolder(files[1]), kSweep)}});
  CHECK(engine.Scan({1, 2}).empty());
}

// An item that sweeps the folder that the mapping names, read from the value "dir" of the test's
// key below this root.
std::string RegistryMappedSweep(std::string_view root) {
  return "<os><mapping><regInfo name='m' keyPath='" + std::string(root) +
         "\\Software\\JunkSweepTest' valName='dir'/></mapping><execute subid='0'>"
         "<dir path='%m%' wildcard='*'/></execute></os>";
}

TEST_CASE("a place that the user's programs named is swept only where that user could delete") {
  Plant({L"data\\a.tmp"});
  const TestKey user_key(HKEY_CURRENT_USER, L"Software\\JunkSweepTest");
  const TestKey machine_key(HKEY_LOCAL_MACHINE, L"Software\\JunkSweepTest");
  for (const TestKey* key : {&user_key, &machine_key})
    key->Set({}, L"dir", TextValue(WorkPath(L"data")));
  const std::vector<TestItem> items = {
      {1, 1, RegistryMappedSweep("HKEY_CURRENT_USER")},
      {2, 1, RegistryMappedSweep("HKEY_LOCAL_MACHINE")},
      {3, 1, MappedRules(WorkPath(L"data"), R"(<dir path="%m%" wildcard="*"/>)")}};
  {
    TestEngine engine(RuleXml(items));
    CHECK(engine.Scan({1, 2, 3}) == Texts{L"data\\a.tmp", L"data\\a.tmp", L"data\\a.tmp"});
  }
  TestEngine engine(RuleXml(items));
  // Takes the engine's module, so the engine has to exist first. Only the answer about what the
  // user may do changes; the engine itself can still delete, which is why the clean below
  // succeeds.
  const UserMayNotDelete refused(engine.module());
  // Of three mappings to the same folder, the one read from HKEY_LOCAL_MACHINE still counts, as an
  // ordinary user's programs cannot write there.
  CHECK(engine.Scan({1, 2, 3}) == Texts{L"data\\a.tmp"});
  CHECK(engine.Clean({1, 2, 3}) == Texts{L"1 data\\a.tmp"});
}

TEST_CASE("a variable's value of the user's is judged as a place that the user's programs named") {
  const OtherUserProfile other_user(WorkPath(L"Profiles\\ann"));
  Plant({L"temp\\zjs.tmp", L"win\\Temp\\zjs.tmp", L"Profiles\\ann\\zjs.tmp", L"pattern\\a\\zjs.tmp",
         L"mapping\\zjs.tmp"});
  const std::wstring machine_temp = MakeFile(GetWindowsFolder() + L"\\Temp\\zjs.tmp");
  const std::wstring system_file = MakeFile(GetSystemFolder() + L"\\zjs.tmp");
  const ScopeExit remove_planted([&] {
    for (const std::wstring& file : {machine_temp, system_file}) DeleteFileW(file.c_str());
  });
  // JSON escapes a backslash with another one, so each one in the path is doubled.
  MakeFile(
      WorkPath(L"mapping.json"),
      R"({"v": ")" + WideToUtf8String(ReplaceAll(WorkPath(L"mapping"), L"\\", L"\\\\")) + R"("})");
  SetEnvironmentVariableW(L"TEMP", WorkPath(L"temp").c_str());
  SetEnvironmentVariableW(L"ZJS_SYSTEM", GetSystemFolder().c_str());
  SetEnvironmentVariableW(L"ZJS_OTHER", WorkPath(L"Profiles\\ann").c_str());
  // Read as a pattern, this value would match pattern\a, and the file planted there would be
  // found.
  SetEnvironmentVariableW(L"ZJS_PATTERN", WorkPath(L"pattern\\<.*>").c_str());
  SetEnvironmentVariableW(L"ZJS_WORK", WorkPath().c_str());
  const auto sweep = [](std::string_view path) {
    return Rules(R"(<dir path=")" + std::string(path) +
                 R"(" wildcard="zjs.tmp" recursion="1" depth="9"/>)");
  };
  // The path of the JSON file itself comes from a variable of the user's, so the folder that the
  // file names is judged as the user's too.
  const std::string mapped_file =
      R"(<os><mapping><jsonConfig name="m" structure="v" fileName="%ZJS_WORK%\mapping.json"/>)"
      R"(</mapping><execute subid="0"><dir path="%m%" wildcard="zjs.tmp"/></execute></os>)";
  const std::vector<TestItem> items = {
      {1, 1, sweep("%TEMP%")},        {2, 1, sweep(R"(%windir%\Temp)")},
      {3, 1, sweep("%ZJS_SYSTEM%")},  {4, 1, sweep("%ZJS_OTHER%")},
      {5, 1, sweep("%ZJS_PATTERN%")}, {6, 1, mapped_file}};
  {
    TestEngine engine(RuleXml(items));
    // Items 3 to 5 find nothing even before any right is taken away: the system folder, another
    // user's profile and a value with a pattern are refused outright.
    CHECK(engine.Scan({1, 2, 3, 4, 5, 6}) ==
          Texts{machine_temp, L"mapping\\zjs.tmp", L"temp\\zjs.tmp"});
  }
  // Where the user may delete nothing, only the machine's own folders are swept.
  SetEnvironmentVariableW(L"windir", WorkPath(L"win").c_str());
  TestEngine engine(RuleXml(items));
  const UserMayNotDelete refused(engine.module());
  CHECK(engine.Scan({1, 2, 6}).empty());
  // With windir set back, %windir%\Temp is the machine's own folder again and needs no right of
  // the user's, while TEMP is still a value of the user's.
  SetEnvironmentVariableW(L"windir", GetWindowsFolder().c_str());
  TestEngine machines(RuleXml(items));
  const UserMayNotDelete also_refused(machines.module());
  CHECK(machines.Scan({1, 2}) == Texts{machine_temp});
}

TEST_CASE(
    "below a place that the user's programs named, only what the user could remove is found") {
  Plant({L"public\\a.dat", L"public\\protected\\theirs.dat", L"public\\protected\\mine.dat"});
  const TestKey user_key(HKEY_CURRENT_USER, L"Software\\JunkSweepTest");
  const TestKey machine_key(HKEY_LOCAL_MACHINE, L"Software\\JunkSweepTest");
  for (const TestKey* key : {&user_key, &machine_key})
    key->Set({}, L"dir", TextValue(WorkPath(L"public")));
  const auto sweep = [](std::string_view root) {
    return "<os><mapping><regInfo name='m' keyPath='" + std::string(root) +
           "\\Software\\JunkSweepTest' valName='dir'/></mapping><execute subid='0'>"
           "<dir path='%m%' wildcard='*' recursion='1' depth='5'/></execute></os>";
  };
  TestEngine engine({{1, 1, sweep("HKEY_CURRENT_USER")}, {2, 1, sweep("HKEY_LOCAL_MACHINE")}});
  // Another user's folder among shared ones, which holds one file of this user's.
  const UserRightsByPath rights(engine.module(), [](const std::wstring& path) -> ACCESS_MASK {
    const bool is_protected = StartsWithNoCase(path, WorkPath(L"public\\protected"));
    const bool is_own = EndsWithNoCase(path, L"\\mine.dat");
    return is_protected && !is_own ? FILE_GENERIC_READ : FILE_ALL_ACCESS;
  });
  CHECK(engine.Scan({1}) == Texts{L"public\\a.dat", L"public\\protected\\mine.dat"});
  engine->Reset();
  CHECK(engine.Scan({2}) ==
        Texts{L"public\\a.dat", L"public\\protected\\mine.dat", L"public\\protected\\theirs.dat"});
}

TEST_CASE("a rule's own folder and an app package that the user's programs named are the user's") {
  const std::wstring package = L"apps\\App_1.0.0.9_x86__id";
  Plant({L"theirs\\mine.dat", package + L"\\a.dll"});
  const TestKey user_key(HKEY_CURRENT_USER, L"Software\\JunkSweepTest");
  user_key.Set({}, L"dir", TextValue(WorkPath(L"theirs")));
  user_key.Set({}, L"package", TextValue(WorkPath(package)));
  const std::string mapping = "<regInfo keyPath='HKEY_CURRENT_USER\\Software\\JunkSweepTest' ";
  TestEngine engine({{1, 1,
                      "<os><mapping>" + mapping + "name='m' valName='dir'/>" + mapping +
                          "name='p' valName='package'/></mapping><execute subid='0'>"
                          "<dir path='%m%' wildcard='*.dat' delFolder='1'/><dir path='%p%' "
                          "deloldver='1' currentver='@{App_1.0.0.10_x86__id?ms-resource://a}'/>"
                          "</execute></os>"}});
  // The user may empty the two folders, but remove neither.
  const UserRightsByPath rights(engine.module(), [&](const std::wstring& path) -> ACCESS_MASK {
    const std::wstring_view place = TrimRight(path, L"\\");
    if (EqualsNoCase(place, WorkPath()) || EqualsNoCase(place, WorkPath(L"apps")))
      return FILE_GENERIC_READ;
    // FILE_DELETE_CHILD lets the user delete what the folder holds. Removing the folder itself
    // takes DELETE on it or FILE_DELETE_CHILD on its parent, and neither is granted.
    if (EqualsNoCase(place, WorkPath(L"theirs")) || EqualsNoCase(place, WorkPath(package)))
      return FILE_GENERIC_READ | FILE_DELETE_CHILD;
    return FILE_ALL_ACCESS;
  });
  CHECK(engine.Scan({1}) == Texts{package + L"\\a.dll", L"theirs\\mine.dat"});
}

TEST_CASE("an entry's rights are those of the entry that its name opens in its folder") {
  // Windows knows con and aux as device names, with or without an extension, so opening these
  // files by an ordinary path may reach a device and its rights in place of the file's.
  MakeManyFiles(
      Texts{WorkPath(L"public\\con.tmp"), WorkPath(L"public\\aux"), WorkPath(L"public\\x.tmp")});
  const TestKey user_key(HKEY_CURRENT_USER, L"Software\\JunkSweepTest");
  user_key.Set({}, L"dir", TextValue(WorkPath(L"public")));
  TestEngine engine({{1, 1, RegistryMappedSweep("HKEY_CURRENT_USER")}});
  // The user may delete each file and the folder itself, but nothing else that the folder holds.
  const UserRightsByPath rights(engine.module(), [](const std::wstring& path) -> ACCESS_MASK {
    if (StartsWithNoCase(path, WorkPath(L"public\\"))) return FILE_ALL_ACCESS;
    // FILE_GENERIC_WRITE does not include FILE_DELETE_CHILD, so the folder cannot make up for an
    // entry whose own rights were read from the wrong object.
    return FILE_GENERIC_READ | FILE_GENERIC_WRITE | DELETE;
  });
  CHECK(engine.Scan({1}) == Texts{L"public\\aux", L"public\\con.tmp", L"public\\x.tmp"});
  CHECK(engine.Clean({1}) == Texts{L"1 public\\aux", L"1 public\\con.tmp", L"1 public\\x.tmp"});
}

TEST_CASE(
    "a mapping's file that the user could replace through any folder above it is the user's") {
  Plant({L"data\\a.tmp"});
  const std::wstring mappings = WorkPath(L"mappings");
  const std::wstring work = WorkPath();
  const std::wstring above_work = GetParentFolder(work);
  // One set of rights on top of plain reading; is_users tells whether the mapping then has to
  // count as the user's.
  struct Way {
    const wchar_t* what;
    std::vector<std::pair<std::wstring, ACCESS_MASK>> granted;
    bool is_users;
  };
  // DELETE on the folder is not enough by itself, since another folder must be made in its place.
  // WRITE_DAC and WRITE_OWNER count because whoever may change the access list, or become the
  // owner, can go on to grant the remaining rights.
  const std::vector<Way> ways = {
      {L"none", {}, false},
      {L"replace the file", {{mappings, FILE_DELETE_CHILD}}, true},
      {L"rename its folder and make another",
       {{mappings, DELETE}, {work, FILE_ADD_SUBDIRECTORY}},
       true},
      {L"delete its folder but make none beside it", {{mappings, DELETE}}, false},
      {L"rename a folder further up", {{above_work, FILE_DELETE_CHILD}}, true},
      {L"change a folder's access list", {{above_work, WRITE_DAC}}, true},
      {L"take a folder's ownership", {{work, WRITE_OWNER}}, true},
      {L"change the root's access list", {{L"C:\\", WRITE_DAC}}, true},
  };
  const std::vector<TestItem> items = {
      {1, 1, MappedRules(WorkPath(L"data"), R"(<dir path="%m%" wildcard="*"/>)")}};
  for (const Way& way : ways) {
    CAPTURE(way.what);
    const auto rights = [&](const std::wstring& path) -> ACCESS_MASK {
      // The user may write but not delete in the swept folder, so a mapping that counts as the
      // user's finds nothing and any other finds a.tmp. The check below reads the verdict from
      // that.
      if (EqualsNoCase(path, WorkPath(L"data"))) return FILE_GENERIC_READ | FILE_GENERIC_WRITE;
      ACCESS_MASK granted = FILE_GENERIC_READ;
      for (const auto& [place, extra] : way.granted) {
        // A drive's root is written with a backslash at its end and other folders without one, so
        // both sides are stripped before they are compared.
        if (EqualsNoCase(StripTrailingSeparators(path), StripTrailingSeparators(place)))
          granted |= extra;
      }
      return granted;
    };
    TestEngine engine(RuleXml(items));
    const UserRightsByPath hooked(engine.module(), rights);
    CHECK(engine.Scan({1}) == (way.is_users ? Texts{} : Texts{L"data\\a.tmp"}));
  }
}

TEST_CASE("without a linked token the user's rights are those of an ordinary user") {
  Plant({L"data\\a.tmp"});
  const TestKey user_key(HKEY_CURRENT_USER, L"Software\\JunkSweepTest");
  user_key.Set({}, L"dir", TextValue(WorkPath(L"data")));
  TestEngine engine({{1, 1, RegistryMappedSweep("HKEY_CURRENT_USER")}});
  // Under UAC an elevated administrator's token is linked to a limited one with the user's
  // everyday rights. Without that link, the token used for the check must still be a limited one,
  // or every place would seem open to the user.
  const NoLinkedToken no_linked_token(engine.module());
  CHECK(engine.Scan({1}) == Texts{L"data\\a.tmp"});
  const auto token = NoLinkedToken::last_checked();
  REQUIRE(token);
  CHECK_FALSE(token->is_administrator);
  // Only the right to pass through folders is left, which every process holds.
  CHECK(token->privilege_count <= 1);
}

TEST_CASE("a mapping's value is a place, never a pattern, and the rule's own patterns still work") {
  Plant({L"data\\cache1\\a.tmp", L"data\\other\\b.tmp", L"50%\\cache2\\c.tmp"});
  constexpr char kSweep[] = R"(<dir path="%m%" wildcard="*" recursion="1" depth="9"/>)";
  constexpr char kCaches[] = R"(<dir path="%m%\<^cache.*$>" wildcard="*"/>)";
  // The first three values hold pattern signs, variables or a list, and none of that is expanded,
  // so they lead nowhere. In items 4 and 5 the pattern stands in the rule, where it picks cache1
  // and not other, and the percent sign of 50% stays an ordinary character.
  TestEngine engine({{1, 1, MappedRules(WorkPath(L"data\\<.*>"), kSweep)},
                     {2, 1, MappedRules(WorkPath(L"data\\%enum%"), kSweep)},
                     {3, 1, MappedRules(L"C:\\nothing;%AllDisk%\\t\\work\\data", kSweep)},
                     {4, 1, MappedRules(WorkPath(L"data"), kCaches)},
                     {5, 1, MappedRules(WorkPath(L"50%"), kCaches)}});
  CHECK(engine.Scan({1, 2, 3}) == Texts{});
  engine->Reset();
  CHECK(engine.Scan({4, 5}) == Texts{L"50%\\cache2\\c.tmp", L"data\\cache1\\a.tmp"});
}

TEST_CASE("names are chosen by wildcards, filtrations and the name pattern") {
  Plant({L"A.LOG", L"Thumbs.db", L"abc.tmp", L"logfile", L"~abc.tmp"});
  // Letter case is ignored, and a question mark does not stand for a character: ?.log misses
  // A.LOG. Filtration takes away from what the wildcard chose, so of abc.tmp, ~abc.tmp and
  // Thumbs.db only the first is left. Without a wildcard, or with a name pattern that is not a
  // valid expression, nothing is found.
  CheckRules({
      {R"(wildcard="*")", {L"A.LOG", L"Thumbs.db", L"abc.tmp", L"logfile", L"~abc.tmp"}},
      {R"(wildcard="*.log;log*;ABC.tmp")", {L"A.LOG", L"abc.tmp", L"logfile"}},
      {R"(wildcard="?.log")", {}},
      {"", {}},
      {R"(wildcard="*.tmp;*.db" filtration="~*.tmp;thumbs.db")", {L"abc.tmp"}},
      {R"(wildcard="*" nameRegular="^a.*(log|tmp)$")", {L"A.LOG", L"abc.tmp"}},
      {R"x(wildcard="*" nameRegular="(")x", {}},
  });
}

TEST_CASE("a mask with text on both sides of its star needs a name that holds both") {
  Plant({L"#", L"##", L"aba", L"abba", L"abxba", L"xaba"});
  // The two ends may not overlap: ab*ba needs at least four characters, so abba fits and aba does
  // not, just as #*# takes ## but not #. Filtration follows the same rule.
  CheckRules({
      {R"(wildcard="ab*ba;#*#")", {L"##", L"abba", L"abxba"}},
      {R"(wildcard="*" filtration="ab*ba;#*#")", {L"#", L"aba", L"xaba"}},
      {R"(wildcard="a*a;*ba")", {L"aba", L"abba", L"abxba", L"xaba"}},
  });
}

TEST_CASE("depth counts the levels below the rule's folder") {
  Plant({L"0.tmp", L"a\\1.tmp", L"a\\b\\2.tmp"});
  // Without recursion the depth has no effect, and a negative depth finds not even 0.tmp.
  // Filtration holds back a name but does not bar the way: folder a is left out, yet a\b below it
  // is still reached.
  CheckRules({
      {R"(wildcard="*" recursion="1" depth="0")", {L"0.tmp"}},
      {R"(wildcard="*" recursion="1" depth="1")", {L"0.tmp", L"a\\1.tmp"}},
      {R"(wildcard="*" depth="5")", {L"0.tmp"}},
      {R"(wildcard="*" recursion="1" depth="-1")", {}},
      {R"(wildcard="2.*" recursion="1" depth="5" filtration="a")", {L"a\\b\\2.tmp"}},
      {R"(recursion="1" depth="5" delFolder="1" filtration="a")", {WorkPath(), L"a\\b"}},
  });
}

TEST_CASE("ages are limited in minutes, and a time in the future has age 0") {
  PlantAges();
  // One number is a lower limit, so 1440 takes old at 1500. Two make a range whose empty lower end
  // is 0, so ;60 takes future at age 0 and new at 30. filetimelimit2 replaces the first limit.
  // Text that is no number finds nothing, and neither does a negative file time, whereas a
  // negative visit time limits nothing.
  CheckRules({
      {R"(wildcard="*" filetimelimit="1440")", {L"old"}},
      {R"(wildcard="*" filetimelimit="0;60")", {L"future", L"new"}},
      {R"(wildcard="*" filetimelimit="-5")", {}},
      {R"(wildcard="*" visittimelimit="10")", {L"new", L"old"}},
      {R"(wildcard="*" visittimelimit="-5")", {L"future", L"new", L"old"}},
      {R"(wildcard="*" filetimelimit="1440" filetimelimit2="10;60")", {L"new"}},
      {R"(wildcard="*" filetimelimit=";60")", {L"future", L"new"}},
      {R"(wildcard="*" filetimelimit="1440" filetimelimit2=" ;60")", {L"future", L"new"}},
      {R"(wildcard="*" filetimelimit="old")", {}},
      {R"(wildcard="*" filetimelimit="0;an hour")", {}},
      {R"(wildcard="*" visittimelimit="a day")", {}},
  });
}

TEST_CASE("layers mode takes the second depth, lists and limits") {
  PlantAges();
  Plant({L"a\\b\\deep"});
  // depth2 overrides depth: deep lies two levels down, so 1 is too few. The lists go in pairs:
  // wildcard2 replaces wildcard and filtration together, and filtration2 has no effect without it.
  // The first time limits are ignored as well, or new, at 30 minutes, would fail the limit of
  // 1440.
  CheckRules(
      {
          {R"(wildcard="deep" recursion="1")", {L"a\\b\\deep"}},
          {R"(wildcard="deep" recursion="1" depth="9" depth2="1")", {}},
          {R"(wildcard="*" filtration="new" filtration2="old")", {L"future", L"old"}},
          {R"(wildcard="old" filtration="new" wildcard2="new")", {L"new"}},
          {R"(wildcard2="*" filtration2="old")", {L"future", L"new"}},
          {R"(wildcard="new" filetimelimit="1440" visittimelimit="1440")", {L"new"}},
          {R"(wildcard="*" filetimelimit2="10")", {L"new", L"old"}},
      },
      true);
}

TEST_CASE("layers mode adds its own rules, and the scan flag leaves out level 1 and busy items") {
  Plant({L"a\\plain", L"b\\optional", L"c\\layers", L"d\\busy"});
  // Replaces the first four characters, the opening of the dir tag, and keeps the attributes,
  // which gives a rule that only layers mode follows.
  const std::string layers_rule = Dir(L"c").replace(0, 4, "<dir2");
  TestEngine engine(
      {{1, 1, Rules(Dir(L"a") + layers_rule) + Rules(Dir(L"b"), 1, 1)},
       {2, 1, R"(<process name="idle.exe"/>)" + Rules(Dir(L"d")), "", R"(autokill="1")"}});
  // The running program makes item 2 busy. The first scan sweeps its folder all the same; the
  // second leaves the item out, so it then has no size to give.
  const ChildProcess program = ChildProcess::Idle(WorkPath(L"idle.exe"));
  CHECK(engine.Scan({1, 2}) == Texts{L"a\\plain", L"b\\optional", L"d\\busy"});
  CHECK(engine.host.LinesOf(TrashEngineMessageType::kWorkItemNotice) ==
        Texts{L"1 0 0", L"1 1 1", L"2 0 0"});

  engine->Reset();
  engine->EnableLayersReport(1);
  engine->SetCountExcludedSizes(1);
  CHECK(engine.Scan({1, 2}) == Texts{L"a\\plain", L"c\\layers"});
  uint64_t bytes = 0;
  CHECK(engine->GetItemTrashSize(2, &bytes) == E_FAIL);
}

TEST_CASE("a path that another rule has found is refused, with or without removerepeat") {
  for (int i = 0; i < 100; ++i) Plant({L"a\\" + std::to_wstring(i) + L".tmp"});
  // Windows takes A and a for one folder, so the second rule meets all 100 files again and adds
  // none. At 4096 bytes each they make 409600. Item 2 finds the same files anew, so the refusal
  // goes no further than one item.
  const std::string rules = Rules(Dir(L"a") + Dir(L"A", R"(wildcard="*.tmp")"));
  TestEngine engine({{1, 1, rules, R"(removerepeat="1")"}, {2, 1, rules}});
  engine.Scan({1, 2});
  CHECK(engine.host.LinesOf(TrashEngineMessageType::kItemScanEnd) ==
        Texts{L"1 1 100 409600", L"1 2 100 409600"});
}

TEST_CASE("an INI mapping finds a bare file name in the Windows folder") {
  const std::wstring ini = AppendPathName(GetWindowsFolder(), L"zjunksweep_test.ini");
  const ScopeExit remove_ini([&] { DeleteFileW(ini.c_str()); });
  MakeFile(ini, "[a]\r\ndir=" + WideToUtf8String(WorkPath(L"app")) + "\r\n");
  MakeFile(WorkPath(L"app\\junk"));
  const std::string mapping = R"(<os><mapping><iniConfig name="m" fileName="zjunksweep_test.ini" )"
                              R"(appName="a" keyName="dir"/></mapping>)";
  const std::string rules = Rules(R"(<dir path="%m%" wildcard="*"/>)");
  // mapping has already opened the os element, so the opening that Rules writes is cut off and
  // both parts share one element.
  TestEngine engine({{1, 1, mapping + rules.substr(std::string_view("<os>").size())}});
  CHECK(engine.Scan({1}) == Texts{L"app\\junk"});
}

TEST_CASE(
    "a value that the system reads from the user's hive in place of an INI file is the user's") {
  const std::wstring ini = AppendPathName(GetWindowsFolder(), L"zjunksweep_test.ini");
  const ScopeExit remove_ini([&] { DeleteFileW(ini.c_str()); });
  MakeFile(ini, "[a]\r\ndir=" + WideToUtf8String(WorkPath(L"app")) + "\r\n");
  MakeFile(WorkPath(L"app\\junk"));
  // The same value where the system would read it: "SYS:" names a key of HKLM\\SOFTWARE.
  const TestKey users_key(HKEY_CURRENT_USER, L"Software\\JunkSweepTest");
  const TestKey machine_key(HKEY_LOCAL_MACHINE, L"Software\\JunkSweepTest");
  // A file mapped as a whole keeps each section in a key of its own.
  for (const TestKey* key : {&users_key, &machine_key}) {
    for (const wchar_t* section : {L"", L"a"})
      key->Set(section, L"dir", TextValue(WorkPath(L"app")));
  }
  // Windows looks here when a program reads an INI file through the profile functions; an entry
  // for the file sends the reading of a section or a single key to the registry.
  const std::wstring mapping_key =
      L"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\IniFileMapping\\zjunksweep_test.ini";
  const std::string rules = R"(<os><mapping><iniConfig name="m" fileName="zjunksweep_test.ini" )"
                            R"(appName="a" keyName="dir"/></mapping>)" +
                            Rules(R"(<dir path="%m%" wildcard="*"/>)").substr(4);
  // An entry can cover a section, the whole file, one key or the rest of a section, and USR: means
  // the user's hive with or without a mark in front. SYS: leads to the machine's hive, and an
  // entry for section b does not touch section a, so the last two cases leave the value the
  // machine's.
  const struct {
    const wchar_t* section_key;
    const wchar_t* name;
    const wchar_t* target;
    RegView view;
    bool is_users;
  } cases[] = {
      {L"", L"a", L"#USR:Software\\JunkSweepTest", RegView::k32Bit, true},
      {L"", L"", L"USR:Software\\JunkSweepTest", RegView::k64Bit, true},
      {L"\\a", L"dir", L"!USR:Software\\JunkSweepTest", RegView::k32Bit, true},
      {L"\\a", L"", L"@USR:Software\\JunkSweepTest", RegView::k64Bit, true},
      {L"", L"a", L"SYS:JunkSweepTest", RegView::k32Bit, false},
      {L"", L"b", L"USR:Software\\JunkSweepTest", RegView::k32Bit, false},
  };
  // The user may change nothing but what the folder holds, and delete nothing there.
  const auto rights = [](const std::wstring& path) -> ACCESS_MASK {
    return StartsWithNoCase(path, WorkPath(L"app")) ? FILE_GENERIC_READ | FILE_GENERIC_WRITE
                                                    : FILE_GENERIC_READ;
  };
  for (const auto& [section_key, name, target, view, is_users] : cases) {
    CAPTURE(target);
    // Lives for one pass of the loop, so that the entry of an earlier case cannot decide a later
    // one.
    PlantedEntries planted;
    planted.Set(mapping_key + section_key, name, TextValue(target), view);
    TestEngine engine({{1, 1, rules}});
    const UserRightsByPath user_rights(engine.module(), rights);
    CHECK(engine.Scan({1}) == (is_users ? Texts{} : Texts{L"app\\junk"}));
  }
}

TEST_CASE("only an outdated app package is junk, and all of it") {
  const std::wstring outdated = L"App_1.0.0.9_x86__id";
  const std::wstring current = L"App_1.0.0.10_x86__id";
  const std::wstring another_name = L"AppEditor_1.0.0.9_x86__id";
  const std::wstring another_publisher = L"App_1.0.0.9_x86__other";
  Plant({outdated + L"\\sub\\a.dll", current + L"\\a.tmp", another_name + L"\\a.tmp",
         another_publisher + L"\\a.tmp"});
  // With deloldver the wildcard no longer chooses: a package goes whole, a.dll included, if its
  // name and publisher match and its version is lower. Otherwise nothing of it goes, not even an
  // a.tmp that fits the wildcard.
  const std::string attributes =
      R"(wildcard="*.tmp" deloldver="1" currentver="@{App_1.0.0.10_x86__id?ms-resource://a}")";
  std::string rules;
  for (const std::wstring& folder : {outdated, current, another_name, another_publisher})
    rules += Dir(folder, attributes);
  TestEngine engine({{1, 1, Rules(rules)}});
  CHECK(engine.Scan({1}) == Texts{outdated, outdated + L"\\sub", outdated + L"\\sub\\a.dll"});
  engine.Clean({1});
  CHECK(ListTree(WorkPath()) == Texts{another_name, another_name + L"\\a.tmp", current,
                                      current + L"\\a.tmp", another_publisher,
                                      another_publisher + L"\\a.tmp"});
}

TEST_CASE("a rule never names the current folder, a root or a folder that is missing") {
  Plant({L"current\\a.tmp", L"current\\sub\\b.tmp"});
  MakeFile(L"D:\\root.tmp");
  std::string rules = Dir(L"missing", R"(delFolder="1")");
  // Apart from D:, these paths are empty or depend on the current folder or drive. The current
  // folder is set below to where a.tmp and sub\b.tmp lie, so these would turn up if such a path
  // were completed. Under D: the file is found, but the root is not listed in spite of delFolder.
  for (const std::string path : {"", ".", "sub", "C:sub", "\\t\\work\\current", "D:"})
    rules += "<dir path=\"" + path + R"(" wildcard="*.tmp" delFolder="1"/>)";
  TestEngine engine({{1, 1, Rules(rules)}});
  REQUIRE(SetCurrentDirectoryW(WorkPath(L"current").c_str()));
  CHECK(engine.Scan({1}) == Texts{L"D:\\root.tmp"});
}

TEST_CASE("an entry that its own path would not name is not found") {
  Plant({L"keep"});
  for (const std::wstring& name : {std::wstring(L"keep."), std::wstring(250, L'n')}) {
    const std::wstring path = L"\\\\?\\" + WorkPath(name);
    REQUIRE(
        UniqueHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)));
  }
  // Filtration takes out the ordinary file keep, so the empty result speaks for the other two
  // alone.
  CheckRules({{R"(wildcard="*" filtration="keep")", {}}});
}

}  // namespace

}  // namespace zjunksweep

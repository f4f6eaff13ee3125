/*
 * Plants entries with missing or existing targets in the registry, lets an engine scan and clean
 * them, and compares the keys before the clean with those after a restore. Fixtures write their
 * keys and the filter file first, since an engine is made only once these are in place. Import
 * hooks on the engine's module make chosen registry or file calls fail, or end the process in the
 * middle of a clean. Two test cases start this executable again as a child: an environment
 * variable sends the same case down the branch that gets killed, and the parent then restores and
 * compares. The counters that the hooks use are globals, so each child starts them at their
 * initial values.
 */
#include "support/registry.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "core/platform/environment.h"
#include "core/platform/modules.h"
#include "core/platform/scope_exit.h"
#include "core/registry/key_removal.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/planted_entries.h"
#include "support/reg_backup.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

// The filter text and the expected messages below spell this item out as 91000004, so the constant
// and those strings have to change together.
constexpr uint32_t kItem = kLastRegistryItem;
// The same sub-item as the default '2' that InstallFilter keeps.
constexpr uint32_t kStartupSubId = 2;
// Has no hive in front, because the tests use it below both HKLM and HKCU.
constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// The tests hold only while no such file exists on the machine.
const RegValue kDeadCommand = TextValue(L"C:\\gone\\gone.exe");

// Gives the registry items no file rules of their own. The category is a parameter so that one
// test can list them in a category other than the registry's.
std::string RegistryRules(uint32_t category_id = kRegistryCategory) {
  std::vector<TestItem> items;
  for (uint32_t id = kFirstRegistryItem; id <= kLastRegistryItem; ++id)
    items.push_back({id, category_id});
  return RuleXml(items);
}

// Turns the registry category on at construction, so that each test below can scan straight away.
// Keys and filter files have to be in place before a scan, not before this type is named.
struct RegistryEngine : TestEngine {
  explicit RegistryEngine(const std::string& rule_xml = RegistryRules()) : TestEngine(rule_xml) {
    (*this)->SetIncludeRegistryCategory(1);
  }
};

// Builds the form in which scans and cleans report a value: RunPath(L"a") is
// HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run\a.
std::wstring RunPath(std::wstring_view name) { return Concat(L"HKLM\\", kRunKey, L"\\", name); }

// The prefix has this key, empty, and gets it back.
struct PutRunKeyBack {
  // Opens the key if it exists and creates it if not, so it does no harm when the key is still
  // there.
  ~PutRunKeyBack() { RegKey::Create(HKEY_LOCAL_MACHINE, kRunKey, KEY_READ); }
};
// The order of the bases matters. Bases are destroyed in reverse, so TestKey finishes with the key
// first and PutRunKeyBack creates it afterwards; swapped, the key would be created before
// TestKey's own clean-up.
struct RunKey : PutRunKeyBack, TestKey {
  RunKey() : TestKey(HKEY_LOCAL_MACHINE, kRunKey) {}
};

// Dead start-up entries, and a filter that withdraws all else of their item, so that a clean keeps
// away from the prefix's own registry.
struct DeadStartup {
  // The member `run` is initialised before this body, so the key is there when the three values
  // are written.
  DeadStartup() {
    InstallFilter();
    for (const wchar_t* name : {L"a", L"b", L"c"}) run.Set({}, name, kDeadCommand);
  }

  // All of the item but the sub-item `kept` is withdrawn.
  static void InstallFilter(const std::string& more_sections = {}, char kept = '2') {
    // The count is 6 because one of the seven sub-items is left out. With kept '2' the lines are
    // 1=91000004,0 then 2=91000004,1 then 3=91000004,3 and so on up to 6=91000004,6. A `kept`
    // outside '0' to '6' would write seven lines under a count of 6.
    std::string text = more_sections + "[rules]\ncount=6\n";
    int key = 0;
    // The key is raised only for lines that are written, so the numbering stays without gaps
    // whichever sub-item is kept.
    for (const char sub_id : {'0', '1', '2', '3', '4', '5', '6'}) {
      if (sub_id != kept) text += std::to_string(++key) + "=91000004," + sub_id + '\n';
    }
    // Writes to one fixed path, so a test that calls InstallFilter again after the fixture's
    // constructor puts its own filter in place of the first.
    MakeSealedFile(DataFilePath(L"zclearak.dat"), text);
  }

  // Asks a newly created restorer on each call, so the counts do not come from an object that a
  // test already holds.
  RegBackupSummary Summary() const {
    return RegBackupSummary(*Library().Create<IZCleanRegBackup>());
  }

  // Constant, yet the tests write values through it: it stands for a key, and the setters leave
  // the object itself unchanged.
  const RunKey run;
};

// Collects one line for each thing found below three roots. HKEY_CLASSES_ROOT needs no dump of its
// own, being a merged view of the Classes keys below the two Software roots.
Texts DumpRegistry() {
  Texts lines;
  const auto add = [&](HKEY root, const wchar_t* path) {
    // The 64-bit view also shows the 32-bit keys, below WOW6432Node, so one pass covers both.
    for (const std::wstring& line : DumpKeyTree(root, path, RegView::k64Bit))
      lines.push_back((root == HKEY_CURRENT_USER ? L"HKCU\\" : L"HKLM\\") + line);
  };
  add(HKEY_CURRENT_USER, L"Software");
  add(HKEY_LOCAL_MACHINE, L"Software");
  add(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Services");
  // The system writes these by itself, when the filter's download checks a signature.
  std::erase_if(lines,
                [](const std::wstring& line) { return ContainsNoCase(line, L"\\Wintrust"); });
  return lines;
}

// Takes copies, because both lists have to be sorted for the set algorithm. The result holds the
// lines that one list has and the other lacks; it is empty when both hold the same lines in
// whatever order. On a failure it shows just the changed lines instead of two whole dumps.
Texts Differences(Texts a, Texts b) {
  std::ranges::sort(a);
  std::ranges::sort(b);
  Texts lines;
  std::ranges::set_symmetric_difference(a, b, std::back_inserter(lines));
  return lines;
}

TEST_CASE("scan, clean and restore leave the whole registry as it was") {
  const std::wstring uninstall = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  // Both programs have the same path and differ only in the view, so each must be removed from its
  // own view and restored to it.
  const TestKey program_64(HKEY_LOCAL_MACHINE, uninstall + L"Gone", RegView::k64Bit);
  const TestKey program_32(HKEY_LOCAL_MACHINE, uninstall + L"Gone", RegView::k32Bit);
  for (const TestKey* program : {&program_64, &program_32}) {
    program->Set({}, L"UninstallString", kDeadCommand);
    // Values that are hard to store as text: a name with a quote and a letter outside ASCII, data
    // of zero length, and below it a name of 2,000 characters.
    program->Set({}, L"it's 空", {REG_BINARY, ""});
    // The number differs by view, 64 or 32, so a restore that mixed up the two views would show as
    // a difference.
    program->Set({}, std::wstring(2'000, L'n'), DwordValue(program == &program_64 ? 64 : 32));
  }
  // Here only the value is expected to go, so the check after the clean asks for InstallSource and
  // not for the key.
  const TestKey partly_gone(HKEY_LOCAL_MACHINE, uninstall + L"SourceGone", RegView::kDefault);
  partly_gone.Set({}, L"InstallSource", TextValue(L"C:\\gone\\"));
  const TestKey extension(HKEY_CLASSES_ROOT, L".gone");
  extension.Set({}, L"", TextValue(L"Gone.Document"));
  const TestKey handler(HKEY_CLASSES_ROOT, L"Drive");
  handler.Set(L"shellex\\ContextMenuHandlers\\Gone", L"",
              TextValue(L"{00000000-1111-2222-3333-444444444444}"));
  const TestKey menu(HKEY_CURRENT_USER,
                     L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder");
  menu.Set(L"Start Menu2\\Programs\\Gone\\a\\b", L"Order", {REG_BINARY, "order"});
  // A key without values has to come back too; a backup that recorded values alone would lose it.
  menu.Create(L"Start Menu2\\Programs\\Gone\\empty");
  const RunKey run;
  run.Set({}, L"dead", kDeadCommand);
  // The control: its command names a file that exists, so the clean has to leave it.
  run.Set({}, L"live", TextValue(MakeFile(WorkPath(L"live.exe"))));
  // Taken after all planting and before the engine exists, so that whatever the engine changes
  // counts as a difference.
  const Texts before = DumpRegistry();

  RegistryEngine engine;
  const std::initializer_list<uint32_t> items = {91000001, 91000002, 91000003, 91000004};
  const Library library;
  const auto restorer = library.Create<IZCleanRegBackup>();
  // This test installs no filter, so the clean may also take entries that it did not plant.
  // Restoring on leaving the scope brings them back even when a check ends the test early. Being
  // declared after the restorer, this runs while the restorer is still alive.
  const ScopeExit put_back([&] { restorer->RestoreAll(); });
  engine.Scan(items);
  engine.Clean(items);
  CHECK_FALSE(program_64.Exists());
  CHECK_FALSE(program_32.Exists());
  CHECK_FALSE(extension.Exists());
  CHECK_FALSE(partly_gone.Get({}, L"InstallSource"));
  CHECK_FALSE(handler.Exists(L"shellex\\ContextMenuHandlers\\Gone"));
  CHECK_FALSE(menu.Exists(L"Start Menu2\\Programs\\Gone"));
  CHECK_FALSE(run.Get({}, L"dead"));
  CHECK(run.Get({}, L"live"));
  uint32_t cleaned_count = 0;
  engine->GetCleanResult(&cleaned_count, nullptr);
  // The newest backup has to hold exactly as many entries as the engine says it cleaned, no more
  // and no fewer.
  CHECK(RegBackupSummary(*restorer).newest_count == cleaned_count);

  CHECK(restorer->RestoreNewest() == S_OK);
  CHECK(Differences(before, DumpRegistry()) == Texts{});
  // A backup that was restored in full is dropped, so nothing is left to restore a second time.
  CHECK(RegBackupSummary(*restorer).total_count == 0);
}

// What a clean of the class items did to the program identifiers named "zjsj.".
Texts CleanClasses(RegistryEngine& engine) {
  // Scan and clean name the same single item, so no other registry item can add lines.
  engine.Scan({kFirstRegistryItem + 1});
  Texts lines = engine.Clean({kFirstRegistryItem + 1});
  // Keeps lines such as "1 HKCR\zjsj.Plain\DefaultIcon\" and drops the rest, which depend on the
  // classes the machine happens to have.
  std::erase_if(
      lines, [](const std::wstring& line) { return line.find(L"\\zjsj.") == std::wstring::npos; });
  return lines;
}

TEST_CASE("a class is cleaned and restored only inside the classes") {
  // Program identifiers whose open command and icon are gone: one in the classes, and one that a
  // user's program has linked to a key out of them.
  const TestKey plain(HKEY_CLASSES_ROOT, L"zjsj.Plain");
  // Lies below Software but not below Software\Classes, so a path through the link looks like a
  // class while its data is elsewhere.
  const TestKey outside(HKEY_LOCAL_MACHINE, L"Software\\JunkSweepOther");
  for (const TestKey* key : {&plain, &outside}) {
    key->Set(L"shell\\open\\command", L"", kDeadCommand);
    key->Set(L"DefaultIcon", L"", TextValue(L"C:\\gone\\gone.exe,0"));
  }
  // Gives the key an access list that a clean would have to change before it could write there;
  // outside_state compares that list as well as the values.
  outside.Deny(L"shell\\open", KEY_SET_VALUE);
  const TestKey empty(HKEY_LOCAL_MACHINE, L"Software\\JunkSweepEmpty");
  // Stays itself; the links below it go at the end.
  const TestKey classes(HKEY_CLASSES_ROOT, L"");
  // Declared after `outside`, so the link is deleted before the key that it points to is cleaned
  // up.
  const ScopeExit unlink(
      [] { DeleteRegKeyTree(HKEY_CLASSES_ROOT, L"zjsj.Link", RegView::kDefault); });
  classes.Link(L"zjsj.Link", outside, {});
  // Dump does not stand for the access list, so the list is added as one more line.
  const auto outside_state = [&] {
    Texts state = outside.Dump();
    state.push_back(outside.AccessList(L"shell\\open"));
    return state;
  };
  const Texts outside_before = outside_state();
  const Texts plain_before = plain.Dump();
  RegistryEngine engine;
  const Library library;
  const auto restorer = library.Create<IZCleanRegBackup>();
  const ScopeExit put_back([&] { restorer->RestoreAll(); });

  // The digit in front is the outcome: 0 for an entry that stayed, 1 for one that was removed.
  // Both entries reached through the link must fail and both plain ones succeed.
  const Texts cleaned = {
      L"0 HKCR\\zjsj.Link\\DefaultIcon\\", L"0 HKCR\\zjsj.Link\\shell\\open\\command\\",
      L"1 HKCR\\zjsj.Plain\\DefaultIcon\\", L"1 HKCR\\zjsj.Plain\\shell\\open\\command\\"};
  CHECK(CleanClasses(engine) == cleaned);
  CHECK(outside_state() == outside_before);
  // Also puts the plain entries back, which the second clean below needs in order to find them
  // again.
  CHECK(restorer->RestoreNewest() == S_OK);
  CHECK(plain.Dump() == plain_before);

  // What failed today is not offered again.
  CHECK(CleanClasses(engine) == Texts(cleaned.begin() + 2, cleaned.end()));
  // Replaces the cleaned class by a link to an empty key outside the classes, then restores. The
  // restore has to fail and leave that key with nothing but its own path in the dump.
  DeleteRegKeyTree(HKEY_CLASSES_ROOT, plain.Path(), RegView::kDefault);
  classes.Link(plain.Path(), empty, {});
  CHECK(restorer->RestoreNewest() == E_FAIL);
  CHECK(empty.Dump() == Texts{empty.Path()});
  // With the link gone, the same restore succeeds: the failed attempt must have kept the backup.
  DeleteRegKeyTree(HKEY_CLASSES_ROOT, plain.Path(), RegView::kDefault);
  CHECK(restorer->RestoreNewest() == S_OK);
  CHECK(plain.Dump() == plain_before);
  CHECK(outside_state() == outside_before);
}

TEST_CASE_FIXTURE(DeadStartup,
                  "registry entries are filtered, shown and cleaned @winxp @win7 @win8 @chinese") {
  InstallFromStock(L"zinfoc.dll");
  // Takes the place of the fixture's filter. It still keeps sub-item 2 alone, and its first
  // section names two of the three values in the key, so only "a" can be found.
  InstallFilter(R"([regfilter]
count=1
1={"rootkey": "HKLM", "subkey": "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "valnames": ["b", "c"]}
)");
  RegistryEngine engine;
  const std::wstring path = RunPath(L"a");
  // One entry, and as its size the length of the path in characters. For RunPath(L"a") that is 5 +
  // 45 + 2 = 52, so the category's end message reads "9 1 52".
  const std::wstring figures = L" 1 " + std::to_wstring(path.size());
  CHECK(engine.Scan({kItem}) == Texts{path});
  CHECK(engine.host.LinesOf(WorkItemNoticeMessage::kType) == Texts{L"91000004 2 0"});
  CHECK(engine.host.LinesOf(CategoryScanEndMessage::kType) == Texts{L"9" + figures});
  CHECK(engine.host.found.at(0).message.rule_id == kStartupSubId);
  CHECK(SentReports(L"ravo_clear_reg_ex").size() == 1);

  // The exclusion counts for one clean. The first Clean leaves everything, and the second, called
  // in the same way, removes the entry.
  engine->ExcludeSubItem(kItem, kStartupSubId);
  CHECK(engine.Clean({kItem}).empty());
  CHECK(engine.Clean({kItem}) == Texts{L"1 " + path});
  CHECK(engine.host.LinesOf(CategoryCleanEndMessage::kType) == Texts{L"9" + figures});
  CHECK(WasLogged(L"Clean Regedit Success, Path: " + path + L" wow64type: "));
  // A value that the filter names has to survive the clean as well as stay out of the scan.
  CHECK(run.Get({}, L"b"));
  CHECK(Summary().total_count == 1);
}

TEST_CASE("a registry entry whose file is there is shown, and is not in the result") {
  const TestKey program(HKEY_LOCAL_MACHINE,
                        L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\live.exe");
  // The empty name is the key's default value, which is why the reported path ends in a backslash.
  program.Set({}, L"", TextValue(MakeFile(WorkPath(L"live.exe"))));
  RegistryEngine engine;
  engine.Scan({kItem});
  uint32_t kept_count = 0;
  Texts shown;
  for (const auto& [message, path] : engine.host.found) {
    // The flag is 0 or 1, so the sum is the number of entries that the scan put in its result.
    kept_count += message.kept;
    if (message.kept == 0 && message.bytes == 0) shown.push_back(path);
  }
  // Exactly one: the live entry has to be shown, and not once for each registry view.
  CHECK(std::ranges::count(shown, L"HKLM\\" + program.Path() + L'\\') == 1);
  uint32_t entry_count = 0;
  CHECK(engine->QueryItemDetails(kItem, &entry_count) == S_OK);
  // The details may list only kept entries; counting the shown ones too would make this number
  // larger.
  CHECK(entry_count == kept_count);
}

// The value "b" resists its removal.
LSTATUS WINAPI RefuseValueB(HKEY key, const wchar_t* name) {
  // Other values go through to the real function, so one clean has both successes and a failure.
  return std::wstring_view(name) == L"b" ? ERROR_ACCESS_DENIED : RegDeleteValueW(key, name);
}

TEST_CASE_FIXTURE(DeadStartup,
                  "a registry entry that resists is reported, and not offered again today") {
  InstallFromStock(L"zinfoc.dll");
  TurnOnDetailReports();
  {
    RegistryEngine engine;
    engine.Scan({kItem});
    // Set after the scan, and declared after the engine so that it is taken off before the engine
    // goes.
    const ImportHook hook(engine.module(), "RegDeleteValueW", RefuseValueB);
    CHECK(engine.Clean({kItem}) ==
          Texts{L"0 " + RunPath(L"b"), L"1 " + RunPath(L"a"), L"1 " + RunPath(L"c")});
    CHECK(WasLogged(L"Clean Regedit Failed, Path: " + RunPath(L"b") + L" wow64type: "));
    CHECK(SentReports(L"ravo_clear_reg_failure").size() == 1);
    // Only "a" and "c" count; the entry that could not be removed is not left in the backup.
    CHECK(Summary().total_count == 2);
  }
  // Value names ignore case, so this writes to the existing "b" again. Writing it anew does not
  // make it be offered again today.
  run.Set({}, L"B", kDeadCommand);
  run.Set({}, L"new", kDeadCommand);
  // A new engine, made after the first one is gone, still skips the failed entry, so the memory of
  // it outlives the engine.
  CHECK(RegistryEngine().Scan({kItem}) == Texts{RunPath(L"new")});
}

TEST_CASE_FIXTURE(DeadStartup, "the engines of one process share the day's failures") {
  // The open handle makes the deletion of this file fail, so the test has one failure among files
  // beside the one in the registry.
  const UniqueHandle lock = LockAgainstAll(MakeFile(WorkPath(L"a\\locked")));
  std::vector<TestItem> items{{1, 1, Rules(Dir(L"a"))}};
  for (uint32_t id = kFirstRegistryItem; id <= kLastRegistryItem; ++id)
    items.push_back({id, kRegistryCategory});
  const std::string rules = RuleXml(items);
  RegistryEngine first(rules);
  first.Scan({1, kItem});
  {
    const ImportHook hook(first.module(), "RegDeleteValueW", RefuseValueB);
    // The hook refuses "b" and the lock holds the file; "a" and "c" are removed, so after this
    // only the two failures could still be found.
    CHECK(first.Clean({1, kItem}) == Texts{L"0 " + RunPath(L"b"), L"0 a\\locked",
                                           L"1 " + RunPath(L"a"), L"1 " + RunPath(L"c")});
  }
  // The second engine is made while the first is alive, so it has to see failures that the first
  // has just recorded.
  CHECK(RegistryEngine(rules).Scan({1, kItem}).empty());
  CHECK(first.Scan({1, kItem}).empty());
  // Setting the same engine up again must not forget the failures either.
  first->Uninitialize();
  first->Initialize();
  CHECK(first.Scan({1, kItem}).empty());
}

TEST_CASE_FIXTURE(DeadStartup,
                  "without a backup no registry entry is removed, and all are offered again") {
  uint32_t category_id = kRegistryCategory;
  SUBCASE("the file is damaged") { MakeFile(RegBackupPath(), "damaged"); }
  // The test body runs once for each of the two subcases, and the fixture plants its entries
  // afresh each time.
  SUBCASE("the rules list the item in a category that opens no backup") { category_id = 1; }
  const std::string file_before = ReadBytes(RegBackupPath());
  const Texts before = run.Dump();
  RegistryEngine engine(RegistryRules(category_id));
  const Texts found = engine.Scan({kItem});
  // Without this, an empty scan would make the checks below hold while proving nothing.
  REQUIRE_FALSE(found.empty());
  Texts failures;
  // Turns a scan result into the clean result that is expected: each entry that was found must be
  // reported with 0.
  for (const std::wstring& path : found) failures.push_back(L"0 " + path);

  CHECK(engine.Clean({kItem}) == failures);
  CHECK(run.Dump() == before);
  CHECK(ReadBytes(RegBackupPath()) == file_before);
  // Unlike an entry that resists its removal, these are not held back for the day.
  CHECK(engine.Scan({kItem}) == found);
  // The next case runs in the same host folder.
  DeleteFileW(RegBackupPath().c_str());
}

TEST_CASE_FIXTURE(DeadStartup, "the machine's entries are judged by the machine's variables") {
  // The user's environment moves the machine's folders, and has variables of its own.
  const std::wstring users_windows = MakeFolder(WorkPath(L"windows"));
  // Changes this process's environment, which the engine shares. Taken from there, the three names
  // lead to a folder without notepad.exe, and live machine entries would look dead.
  for (const wchar_t* name : {L"SystemRoot", L"windir", L"SystemDrive"})
    SetEnvironmentVariableW(name, users_windows.c_str());
  SetEnvironmentVariableW(L"ZJS_USERS", MakeFolder(WorkPath(L"users")).c_str());
  MakeFile(WorkPath(L"users\\zjs.exe"));
  // A variable that only the machine's hive defines, which this process did not inherit.
  PlantedEntries planted;
  planted.Set(L"HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment",
              L"ZJS_MACHINE", TextValue(MakeFolder(WorkPath(L"machine"))), RegView::kDefault);
  MakeFile(WorkPath(L"machine\\zjs.exe"));
  const std::wstring users_run = Concat(L"HKCU\\", kRunKey, L"\\");
  // Machine entries go into the fixture's key and user entries through `planted`. REG_EXPAND_SZ
  // marks the text as holding variables. The same %SystemRoot%\notepad.exe is live for the machine
  // and dead for the user, whose SystemRoot was moved. An entry whose variable the machine lacks
  // is undecided and must not be found.
  const auto set = [&](std::wstring_view hive, const wchar_t* name, const std::wstring& command) {
    if (hive == L"HKLM") {
      run.Set({}, name, TextValue(command, REG_EXPAND_SZ));
    } else {
      planted.Set(users_run, name, TextValue(command, REG_EXPAND_SZ), RegView::kDefault);
    }
  };
  set(L"HKLM", L"live windows", L"%SystemRoot%\\notepad.exe");
  set(L"HKLM", L"live windows quoted", L"\"%windir%\\notepad.exe\" /a");
  set(L"HKLM", L"live drive", L"%SystemDrive%\\windows\\notepad.exe -a");
  set(L"HKLM", L"live hive", L"%ZJS_MACHINE%\\zjs.exe");
  set(L"HKLM", L"undecided user's", L"%ZJS_USERS%\\gone.exe");
  set(L"HKLM", L"undecided nowhere", L"%ZJS_NOWHERE%\\gone.exe -a");
  set(L"HKLM", L"dead windows", L"%SystemRoot%\\zjs-gone.exe");
  set(L"HKCU", L"zjs live user's", L"%ZJS_USERS%\\zjs.exe");
  set(L"HKCU", L"zjs dead user's", L"%ZJS_USERS%\\gone.exe");
  set(L"HKCU", L"zjs dead windows", L"%SystemRoot%\\notepad.exe");

  // The user's keys are the same in both views.
  std::set<std::wstring> found;
  for (const std::wstring& path : RegistryEngine().Scan({kItem})) {
    // Keeps all machine entries, but of the user's only those named "zjs", since the user's Run
    // key may hold others.
    if (!StartsWithNoCase(path, users_run) || ContainsNoCase(path, L"zjs"))
      found.insert(ToLowerCopy(path));
  }
  std::set<std::wstring> dead;
  for (const std::wstring& path :
       {RunPath(L"a"), RunPath(L"b"), RunPath(L"c"), RunPath(L"dead windows"),
        users_run + L"zjs dead user's", users_run + L"zjs dead windows"}) {
    dead.insert(ToLowerCopy(path));
  }
  // Both sets are sorted and hold lower-case text, so neither the order of the scan nor the case
  // of a path matters.
  CHECK(Texts(found.begin(), found.end()) == Texts(dead.begin(), dead.end()));
}

TEST_CASE_FIXTURE(DeadStartup,
                  "a machine's entry is dead only when missing with the user's values") {
  // Each user's session starts these with that user's values.
  SetEnvironmentVariableW(L"TEMP", WorkPath(L"temp").c_str());
  SetEnvironmentVariableW(L"TMP", WorkPath(L"temp").c_str());
  // Put into the paths below, this leads to the folder zjs-user in the work folder.
  SetEnvironmentVariableW(L"USERNAME", L"zjs-user");
  for (const wchar_t* name : {L"temp\\X\\setup.exe", L"zjs-user\\X\\loc.exe"})
    MakeFile(WorkPath(name));
  run.Set({}, L"temp quoted", TextValue(L"\"%TEMP%\\X\\setup.exe\" /resume", REG_EXPAND_SZ));
  run.Set({}, L"tmp", TextValue(L"%TMP%\\X\\setup.exe", REG_EXPAND_SZ));
  // The variable stands in the middle of the path, so it has to be expanded there and not only at
  // the front.
  run.Set({}, L"user name",
          TextValue(Concat(L"\"", WorkPath(L"%USERNAME%\\X\\loc.exe"), L"\""), REG_EXPAND_SZ));
  run.Set({}, L"dead temp", TextValue(L"%TEMP%\\X\\gone.exe", REG_EXPAND_SZ));
  // Of the four added entries only "dead temp" is found, because gone.exe is missing even with the
  // user's TEMP.
  CHECK(RegistryEngine().Scan({kItem}) ==
        Texts{RunPath(L"a"), RunPath(L"b"), RunPath(L"c"), RunPath(L"dead temp")});
}

TEST_CASE("a file that a rule finds in the registry category is never deleted") {
  const std::wstring file = MakeFile(WorkPath(L"junk\\a"));
  // An ordinary file rule, but listed in the registry's category. The scan finds the file, and the
  // clean has to report it as failed and leave it.
  RegistryEngine engine(RuleXml({{7, kRegistryCategory, Rules(Dir(L"junk"))}}));
  engine.Scan({7});
  CHECK(engine.Clean({7}) == Texts{L"0 junk\\a"});
  CHECK(ReadBytes(file) == "x");
}

// Tells a child which death to die. Unset in the parent at first, which is how the test knows its
// role.
constexpr wchar_t kLastCallVariable[] = L"JUNK_SWEEP_LAST_CALL";
// An exit code that the test program does not return by itself, so seeing it proves that a hook
// ended the child.
constexpr DWORD kKilled = 77;
int removed_count = 0;
bool dies_in_commit = false;

// Counts only successful removals. On the second one the process ends before the engine learns
// that the value is gone, unless the death is meant for the commit.
LSTATUS WINAPI DeleteValueOrDie(HKEY key, const wchar_t* name) {
  const LSTATUS status = RegDeleteValueW(key, name);
  if (status == ERROR_SUCCESS && ++removed_count == 2 && !dies_in_commit)
    TerminateProcess(GetCurrentProcess(), kKilled);
  return status;
}

// Deleting the journal is the last step of a commit, when the file itself is already changed.
BOOL WINAPI DeleteFileOrDie(const wchar_t* path) {
  // Ends the process before the deletion, so the journal is still on disk for whoever opens the
  // backup next.
  if (removed_count == 2) TerminateProcess(GetCurrentProcess(), kKilled);
  return DeleteFileW(path);
}

// Returns only when no hook ended the process; the parent then sees another exit code and fails.
void CleanUntilKilled() {
  RegistryEngine engine;
  engine.Scan({kItem});
  const ImportHook value_hook(engine.module(), "RegDeleteValueW", DeleteValueOrDie);
  const ImportHook file_hook(engine.module(), "DeleteFileW", DeleteFileOrDie);
  engine.Clean({kItem});
}

TEST_CASE("a host that is killed in a registry clean loses nothing") {
  // The child has to leave before DeadStartup is made, as that would plant the entries again and
  // tidy them away.
  if (const std::wstring last_call = GetEnvironmentValue(kLastCallVariable); !last_call.empty()) {
    dies_in_commit = last_call == L"commit";
    return CleanUntilKilled();
  }
  const DeadStartup startup;
  const Texts before = startup.run.Dump();
  for (const wchar_t* last_call : {L"removal", L"commit"}) {
    CAPTURE(last_call);
    // The child inherits the environment, so this has to be set before it starts.
    SetEnvironmentVariableW(kLastCallVariable, last_call);
    // Each ? matches the blank in the test's name, which keeps the argument free of blanks. The
    // pattern may match this case alone.
    REQUIRE(
        ChildProcess(GetModulePath(nullptr), L"--test-case=*killed?in?a?registry*").ExitCode() ==
        kKilled);
    CHECK_FALSE(startup.run.Get({}, L"b"));
    // The third value is untouched in both rounds, so the commit that kills the child comes before
    // the third removal.
    CHECK(startup.run.Get({}, L"c"));
    // "a" and "b" are gone, and both have to be in the backup, although the child died at the
    // second.
    CHECK(startup.Summary().total_count == 2);
    CHECK(Library().Create<IZCleanRegBackup>()->RestoreNewest() == S_OK);
    // Also the starting point of the next round, which needs all three values again.
    CHECK(startup.run.Dump() == before);
  }
}

// A dead program's key of App Paths, with keys below it whose access lists keep everyone from
// reading, or from writing.
struct LockedAppPath {
  // A character, because InstallFilter compares it with the digits that it writes.
  static constexpr char kAppPathsSubId = '3';

  // Writes the values before it denies access, since the denied rights would stand in the way of
  // writing them. Denying a right on the top key gives that key a list that a newly created key
  // would not have.
  LockedAppPath() {
    DeadStartup::InstallFilter({}, kAppPathsSubId);
    key.Set({}, L"", kDeadCommand);
    key.Set(L"unreadable\\below", L"v", DwordValue(1));
    key.Set(L"unwritable", L"v", DwordValue(2));
    key.Deny(L"unreadable", KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS);
    key.Deny(L"unwritable", KEY_SET_VALUE | KEY_CREATE_SUB_KEY);
    key.Deny({}, KEY_CREATE_LINK);
  }

  // Every key and value, and the access list of each key.
  Texts State() const {
    // The dump holds no access lists, so a restore that brought back values alone would pass
    // without the lines added here.
    Texts state = key.Dump();
    for (const wchar_t* subkey : {L"", L"unreadable", L"unreadable\\below", L"unwritable"})
      state.push_back(key.AccessList(subkey));
    return state;
  }

  const TestKey key{HKEY_LOCAL_MACHINE,
                    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zjsl.exe"};
};

TEST_CASE_FIXTURE(LockedAppPath, "a restore gives each key its own access list back") {
  const Texts before = State();
  const Library library;
  const auto restorer = library.Create<IZCleanRegBackup>();
  const std::wstring path = Concat(L"1 HKLM\\", key.Path(), L"\\");
  // The first round restores into nothing. In the second, one subkey exists again with an ordinary
  // access list, which the restore has to replace.
  for (const bool is_made_again : {false, true}) {
    CAPTURE(is_made_again);
    RegistryEngine engine;
    engine.Scan({kItem});
    REQUIRE(engine.Clean({kItem}) == Texts{path});
    REQUIRE_FALSE(key.Exists());
    // A key that is there again gets its list too.
    if (is_made_again) key.Set(L"unwritable", L"v", DwordValue(2));
    CHECK(restorer->RestoreNewest() == S_OK);
    CHECK(State() == before);
  }
}

constexpr wchar_t kDyingCallVariable[] = L"JUNK_SWEEP_DYING_CALL";
// Counts from 1 by the time of the comparison, so a dying_call of 0 never ends the process.
int access_list_calls = 0;
int dying_call = 0;

LSTATUS WINAPI SetAccessListOrDie(HKEY key, SECURITY_INFORMATION information,
                                  PSECURITY_DESCRIPTOR descriptor) {
  // Ends the process before the call takes effect: with dying_call 3, two access lists have been
  // set and the third has not.
  if (++access_list_calls == dying_call) TerminateProcess(GetCurrentProcess(), kKilled);
  return RegSetKeySecurity(key, information, descriptor);
}

TEST_CASE("a host that is killed at any step of a take-over leaves no access list changed") {
  if (const std::wstring call = GetEnvironmentValue(kDyingCallVariable); !call.empty()) {
    dying_call = std::stoi(call);
    RegistryEngine engine;
    engine.Scan({kItem});
    // Installed after the scan, so only calls made by the clean are counted.
    const ImportHook hook(engine.module(), "RegSetKeySecurity", SetAccessListOrDie);
    engine.Clean({kItem});
    return;
  }
  const LockedAppPath app_path;
  const Texts before = app_path.State();
  const Library library;
  const auto restorer = library.Create<IZCleanRegBackup>();
  // Each key is taken over to be read, given back, and taken over again to be removed.
  constexpr int kLastDyingCall = 16;
  for (int call = 1; call <= kLastDyingCall; ++call) {
    CAPTURE(call);
    SetEnvironmentVariableW(kDyingCallVariable, std::to_wstring(call).c_str());
    // A clean that made fewer calls than `call` would end normally and fail here, so the loop also
    // proves that there are at least 16.
    REQUIRE(ChildProcess(GetModulePath(nullptr), L"--test-case=*killed?at?any?step*").ExitCode() ==
            kKilled);
    // Runs in each round, also where the child died before it removed a key, and has to succeed
    // there too.
    CHECK(restorer->RestoreAll() == S_OK);
    CHECK(app_path.State() == before);
  }
  // Left set, the variable would send a later run of this case in the same process down the
  // child's branch.
  SetEnvironmentVariableW(kDyingCallVariable, nullptr);
}

}  // namespace

}  // namespace zjunksweep

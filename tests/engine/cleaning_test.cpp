// What a clean deletes and what it spares.
#include <shlobj.h>

#include <optional>
#include <utility>
#include <vector>

#include "core/files/file_status.h"
#include "core/files/path_text.h"
#include "core/platform/environment.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "core/platform/scope_exit.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/refused_looks.h"
#include "support/removals.h"
#include "support/sessions.h"
#include "support/stock.h"
#include "support/system_links.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

using enum RunningProgramPolicy;

constexpr char kWholeTree[] = R"(wildcard="*" recursion="1" depth="9" delFolder="1")";
constexpr char kIdleProgram[] = R"(<process name="IDLE.exe"/>)";

Texts ItemTotals(const TestEngine& engine) {
  return engine.host.LinesOf(TrashEngineMessageType::kItemCleanEnd);
}

Texts SkippedItems(const TestEngine& engine) {
  uint32_t count = 0;
  engine->GetSkippedItemCount(&count);
  Texts items;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t item_id = 0;
    uint64_t bytes = 0;
    engine->GetSkippedItem(i, &item_id, &bytes);
    items.push_back(std::to_wstring(item_id) + L' ' + std::to_wstring(bytes));
  }
  return items;
}

// Puts a link to a folder with the same contents in the place of a scanned folder.
bool ExchangeForLink(std::wstring_view folder) {
  const std::wstring target = WorkPath(L"moved_" + std::wstring(PathFileName(folder)));
  if (!MoveFileW(WorkPath(folder).c_str(), target.c_str())) return false;
  MakeFolderLink(WorkPath(folder), target);
  return true;
}

TEST_CASE("a tree goes from the inside out, but a folder stays for what is new in it @chinese") {
  MakeFile(WorkPath(L"垃圾\\sub\\empty"), "");
  SetFileAttributesW(MakeFile(WorkPath(L"垃圾\\read-only")).c_str(), FILE_ATTRIBUTE_READONLY);
  MakeFile(WorkPath(L"b\\vanishes"));
  TestEngine engine({{1, 1, Rules(Dir(L"垃圾", kWholeTree) + Dir(L"b\\", kWholeTree))}});
  engine.Scan({1});
  CHECK(engine.host.found.back().message.is_folder == 1);
  DeleteFileW(WorkPath(L"b\\vanishes").c_str());
  MakeFile(WorkPath(L"b\\new"));
  CHECK(engine.Clean({1}) == Texts{L"0 b\\", L"1 b\\vanishes", L"1 垃圾", L"1 垃圾\\read-only",
                                   L"1 垃圾\\sub", L"1 垃圾\\sub\\empty"});
  CHECK(ItemTotals(engine) == Texts{L"1 1 5 8192"});
  CHECK(ListTree(WorkPath()) == Texts{L"b", L"b\\new"});
  CHECK(WasLogged(L"DeleteFile, Path: " + WorkPath(L"垃圾\\read-only result = 1 Err: 0")));
  CHECK(WasLogged(L"RemoveDirectory, Path: " + WorkPath(L"b\\ result = 0 Err: 145")));

  DeleteFileW(WorkPath(L"b\\new").c_str());
  CHECK(engine.Clean({1}) == Texts{L"1 b\\"});
  CHECK(ItemTotals(engine) == Texts{L"1 1 1 0"});
}

TEST_CASE("the temporary and the special folders are emptied and never removed") {
  const std::wstring planted[] = {MakeFile(GetWindowsFolder() + L"\\Temp\\zjs.tmp"),
                                  MakeFile(GetShellFolder(CSIDL_APPDATA) + L"\\zjs.tmp"),
                                  MakeFile(WorkPath(L"temp\\zjs.tmp"))};
  const ScopeExit remove_planted([&] {
    for (const std::wstring& file : planted) DeleteFileW(file.c_str());
  });
  for (const wchar_t* name : {L"TEMP", L"TMP"})
    SetEnvironmentVariableW(name, WorkPath(L"temp").c_str());
  std::string rules;
  for (const std::string path : {"%TEMP%", R"(%windir%\Temp)", "%APPDATA%"})
    rules += "<dir path=\"" + path +
             R"(" acceptenv="appdata" wildcard="*" nameRegular="^zjs" delFolder="1"/>)";
  TestEngine engine({{1, 1, Rules(rules)}});
  CHECK(engine.Scan({1}) == Texts{planted[1], planted[0], L"temp\\zjs.tmp"});
  engine.Clean({1});
  for (const std::wstring& file : planted) {
    CHECK_FALSE(PathExists(file));
    CHECK(IsExistingFolder(GetParentFolder(file)));
  }
}

TEST_CASE("every deselected path is spared, also one that two rules found") {
  for (const wchar_t* name : {L"a\\1", L"a\\2", L"a\\3"}) MakeFile(WorkPath(name));
  TestEngine engine({{1, 1, Rules(Dir(L"a") + Dir(L"a", R"(wildcard="2")"))}});
  engine.Scan({1});
  CHECK(engine->SelectSubItemByPath(1, WorkPath(L"A\\1").c_str()) == S_OK);
  CHECK(engine->SelectSubItemByPath(1, WorkPath(L"a\\2").c_str()) == S_OK);
  CHECK(engine->SelectSubItemByPath(1, WorkPath(L"a\\4").c_str()) == E_FAIL);
  CHECK(engine.Clean({1}) == Texts{L"1 a\\3"});
  CHECK(engine.Clean({1}).empty());
  CHECK(ListTree(WorkPath(L"a")) == Texts{L"1", L"2"});
}

TEST_CASE("a file that its rule's ages no longer pass at the clean stays, and is not a failure") {
  for (const wchar_t* name : {L"a\\old", L"a\\rewritten", L"b\\read"})
    SetAgeInMinutes(MakeFile(WorkPath(name)), 600);
  TestEngine engine({{1, 1,
                      Rules(Dir(L"a", R"(wildcard="*" filetimelimit="60")") +
                            Dir(L"b", R"(wildcard="*" visittimelimit="60")"))}});
  CHECK(engine.Scan({1}) == Texts{L"a\\old", L"a\\rewritten", L"b\\read"});
  for (const wchar_t* name : {L"a\\rewritten", L"b\\read"}) SetAgeInMinutes(WorkPath(name), 0);
  CHECK(engine.Clean({1}) == Texts{L"0 a\\rewritten", L"0 b\\read", L"1 a\\old"});
  CHECK(ItemTotals(engine) == Texts{L"1 1 1 4096"});
  CHECK(ListTree(WorkPath()) == Texts{L"a", L"a\\rewritten", L"b", L"b\\read"});

  SetAgeInMinutes(WorkPath(L"a\\rewritten"), 600);
  engine->Reset();
  CHECK(engine.Scan({1}) == Texts{L"a\\rewritten"});
}

TEST_CASE("a file that several rules and items name is cleaned and counted once") {
  MakeFile(WorkPath(L"a\\shared"), std::string(8192, 'x'));
  MakeFile(WorkPath(L"a\\own"));
  const std::string shared = Dir(L"a", R"(wildcard="shared")");
  TestEngine engine(
      {{1, 1, Rules(shared + Dir(L"a"))}, {2, 1, Rules(shared)}, {3, 2, Rules(shared)}});
  CHECK(engine.Scan({1, 2, 3}) == Texts{L"a\\own", L"a\\shared", L"a\\shared", L"a\\shared"});
  CHECK(engine.host.LinesOf(TrashEngineMessageType::kItemScanEnd) ==
        Texts{L"1 1 2 12288", L"1 2 1 8192", L"2 3 1 8192"});
  CHECK(engine.host.LinesOf(TrashEngineMessageType::kCategoryScanEnd) ==
        Texts{L"1 2 12288", L"2 0 0"});
  uint64_t bytes = 0;
  CHECK((engine->GetCategoryTrashSize(1, &bytes) == S_OK && bytes == 12288));
  CHECK((engine->GetRemainingTrashSize(&bytes) == S_OK && bytes == 12288));

  CHECK(engine.Clean({1, 2}) == Texts{L"1 a\\own", L"1 a\\shared"});
  CHECK(engine.host.LinesOf(TrashEngineMessageType::kCategoryCleanEnd) == Texts{L"1 2 12288"});
  uint32_t count = 0;
  engine->GetCleanResult(&count, &bytes);
  CHECK((count == 2 && bytes == 12288));
  CHECK((engine->GetRemainingTrashSize(&bytes) == S_OK && bytes == 0));
  CHECK(engine.Clean({3}).empty());
  CHECK(ItemTotals(engine) == Texts{L"2 3 0 0"});
}

TEST_CASE("what the user deselected in one item stays, whichever other item names it") {
  for (const wchar_t* name : {L"a\\kept", L"a\\other"}) MakeFile(WorkPath(name));
  TestEngine engine({{1, 1, Rules(Dir(L"a"))}, {2, 1, Rules(Dir(L"a", R"(wildcard="kept")"))}});
  engine.Scan({1, 2});
  CHECK(engine->SelectSubItemByPath(2, WorkPath(L"a\\KEPT").c_str()) == S_OK);
  CHECK(engine.Clean({1, 2}) == Texts{L"1 a\\other"});
  CHECK(ListTree(WorkPath(L"a")) == Texts{L"kept"});
}

TEST_CASE("an excluded sub-item is left out of one clean and of its progress") {
  for (const wchar_t* name : {L"a\\1", L"a\\2", L"b\\3"}) MakeFile(WorkPath(name));
  TestEngine engine({{1, 1, Rules(Dir(L"a"), 4) + Rules(Dir(L"b"), 5)}});
  engine.Scan({1});
  engine->ExcludeSubItem(1, 5);
  engine->ExcludeSubItem(1, 5);
  CHECK(engine.Clean({1}) == Texts{L"1 a\\1", L"1 a\\2"});
  CHECK(Texts{engine.host.lines.at(4), engine.host.lines.at(6)} == Texts{L"50%", L"100%"});
  CHECK(engine.Clean({1}) == Texts{L"1 b\\3"});
}

TEST_CASE("a walk may start at a system's link, but neither follows nor removes one") {
  MakeFile(WorkPath(L"precious\\file"));
  MakeFile(WorkPath(L"target\\junk"));
  MakeFolderLink(WorkPath(L"target\\inner"), WorkPath(L"precious"));
  const std::wstring start = MakeFolderLink(WorkPath(L"start"), WorkPath(L"target"));
  TestEngine engine({{1, 1, Rules(Dir(L"start", kWholeTree))}});
  const SystemOwnedLinks system_links(engine.module());
  CHECK(engine.Scan({1}) == Texts{L"start\\junk"});
  CHECK(engine.Clean({1}) == Texts{L"1 start\\junk"});
  CHECK(PathExists(start + L"\\inner\\file"));
}

TEST_CASE("nothing is deleted through a link that came after the scan") {
  for (const wchar_t* name : {L"a\\sub\\deep\\1", L"a\\2", L"b\\3", L"c\\x\\4"})
    MakeFile(WorkPath(name));
  TestEngine engine(
      {{1, 1, Rules(Dir(L"a", kWholeTree) + Dir(L"b", kWholeTree) + Dir(L"c", kWholeTree))}});
  engine.Scan({1});
  REQUIRE((ExchangeForLink(L"a\\sub") && ExchangeForLink(L"b")));
  engine.host.on_message = [&](const TrashEngineMessage&) {
    if (engine.host.lines.back() == L"106 0 b") CHECK(ExchangeForLink(L"c"));
  };
  CHECK(engine.Clean({1}) == Texts{L"0 a", L"0 a\\sub", L"0 a\\sub\\deep", L"0 a\\sub\\deep\\1",
                                   L"0 b", L"0 b\\3", L"0 c", L"0 c\\x", L"0 c\\x\\4", L"1 a\\2"});
  for (const wchar_t* name : {L"a\\sub\\deep\\1", L"b\\3", L"c\\x\\4"})
    CHECK(PathExists(WorkPath(name)));
}

TEST_CASE("a folder cannot be exchanged for a link while its files are deleted") {
  for (const wchar_t* name : {L"a\\1", L"a\\2"}) MakeFile(WorkPath(name));
  TestEngine engine({{1, 1, Rules(Dir(L"a"))}});
  engine.Scan({1});
  engine.host.on_message = [&](const TrashEngineMessage& message) {
    if (message.type == TrashEngineMessageType::kEntryCleaned) CHECK_FALSE(ExchangeForLink(L"a"));
  };
  CHECK(engine.Clean({1}).size() == 2);
  CHECK(ExchangeForLink(L"a"));
}

TEST_CASE("a held folder that becomes a link leads the clean nowhere") {
  for (const wchar_t* name : {L"a\\1", L"a\\2", L"a\\3", L"theirs\\1", L"theirs\\2", L"theirs\\3"})
    MakeFile(WorkPath(name));
  TestEngine engine({{1, 1, Rules(Dir(L"a"))}});
  engine.Scan({1});
  bool exchanged = false;
  const RemovalHook exchange(engine.module(), [&] {
    if (!std::exchange(exchanged, true))
      ExchangeHeldFolderForLink(WorkPath(L"a"), WorkPath(L"away"), WorkPath(L"theirs"));
  });
  engine.Clean({1});
  CHECK(exchanged);
  CHECK(ListTree(WorkPath(L"theirs")) == Texts{L"1", L"2", L"3"});
}

TEST_CASE("a file gone from its held folder is given to no module, which would go by its path") {
  const SuiteKey suite;
  InstallFromStock(L"zvapi.dll");
  for (const wchar_t* name : {L"a\\1.dat", L"a\\2.dat", L"theirs\\2.dat"}) MakeFile(WorkPath(name));
  TestEngine engine(
      {{1, 1, R"(<specialop><item op="1" file="*.dat"/></specialop>)" + Rules(Dir(L"a"))}});
  engine.Scan({1});
  // Its owner empties the folder and makes it a link.
  bool exchanged = false;
  const RemovalHook exchange(engine.module(), [&] {
    if (std::exchange(exchanged, true)) return;
    DeleteFileW(WorkPath(L"a\\2.dat").c_str());
    ExchangeHeldFolderForLink(WorkPath(L"a"), WorkPath(L"away"), WorkPath(L"theirs"));
  });
  engine.Clean({1});
  CHECK(exchanged);
  CHECK(ListTree(WorkPath(L"theirs")) == Texts{L"2.dat"});
}

TEST_CASE("nothing is deleted in a folder that cannot be held, and nothing counts as cleaned") {
  for (const wchar_t* name : {L"a\\1", L"b\\2", L"b\\sub\\3"}) MakeFile(WorkPath(name));
  TestEngine engine({{1, 1, Rules(Dir(L"a") + Dir(L"b", kWholeTree))}});
  engine.Scan({1});
  const RefusedHolds refused(engine.module(), L"b");
  CHECK(engine.Clean({1}) == Texts{L"0 b", L"0 b\\2", L"0 b\\sub", L"0 b\\sub\\3", L"1 a\\1"});
  CHECK(ItemTotals(engine) == Texts{L"1 1 1 4096"});
  CHECK(ListTree(WorkPath(L"b")) == Texts{L"2", L"sub", L"sub\\3"});
}

TEST_CASE("a read-only file with another name stays, and the other keeps its attributes") {
  const std::wstring theirs = MakeFile(WorkPath(L"theirs\\file"));
  const std::wstring other = MakeFile(WorkPath(L"theirs\\other"));
  MakeFolder(WorkPath(L"a"));
  REQUIRE(CreateHardLinkW(WorkPath(L"a\\read-only").c_str(), theirs.c_str(), nullptr));
  REQUIRE(CreateHardLinkW(WorkPath(L"a\\writable").c_str(), other.c_str(), nullptr));
  SetFileAttributesW(theirs.c_str(), FILE_ATTRIBUTE_READONLY);
  TestEngine engine({{1, 1, Rules(Dir(L"a"))}});
  engine.Scan({1});
  CHECK(engine.Clean({1}) == Texts{L"0 a\\read-only", L"1 a\\writable"});
  CHECK(ListTree(WorkPath()) ==
        Texts{L"a", L"a\\read-only", L"theirs", L"theirs\\file", L"theirs\\other"});
  CHECK((GetFileAttributesW(theirs.c_str()) & FILE_ATTRIBUTE_READONLY) != 0);
}

TEST_CASE("a file named like a device is deleted, or it is not counted as cleaned") {
  const Texts names = {L"nul.tmp", L"con.tmp", L"com1.tmp", L"aux", L"lpt1.log"};
  std::vector<std::wstring> paths;
  for (const std::wstring& name : names) paths.push_back(WorkPath(L"a\\" + name));
  MakeManyFiles(paths);
  TestEngine engine({{1, 1, Rules(Dir(L"a"))}});
  REQUIRE(engine.Scan({1}).size() == names.size());
  CHECK(engine.Clean({1}) ==
        Texts{L"1 a\\aux", L"1 a\\com1.tmp", L"1 a\\con.tmp", L"1 a\\lpt1.log", L"1 a\\nul.tmp"});
  CHECK(ListTree(WorkPath(L"a")).empty());
}

TEST_CASE("a rule's folder is walked and cleaned as the system reads its name") {
  // A user can make a folder whose name ends in a dot beside one of the same name without it.
  MakeFile(WorkPath(L"App\\Cache\\a.tmp"));
  MakeFile(WorkPath(L"Other\\b.tmp"));
  for (const wchar_t* folder : {L"App.", L"App.\\Cache"})
    REQUIRE(CreateDirectoryW((L"\\\\?\\" + WorkPath(folder)).c_str(), nullptr));
  {
    const UniqueHandle literal(CreateFileW((L"\\\\?\\" + WorkPath(L"App.\\Cache\\a.tmp")).c_str(),
                                           GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    REQUIRE(literal);
  }
  TestEngine engine({{1, 1, Rules(Dir(L"App.\\Cache"))}, {2, 1, Rules(Dir(L"Other. "))}});
  CHECK(engine.Scan({1, 2}) == Texts{L"App\\Cache\\a.tmp", L"Other\\b.tmp"});
  CHECK(engine.Clean({1, 2}) == Texts{L"1 App\\Cache\\a.tmp", L"1 Other\\b.tmp"});
  CHECK_FALSE(PathExists(WorkPath(L"App\\Cache\\a.tmp")));
  CHECK(ListTree(L"\\\\?\\" + WorkPath(L"App.")) == Texts{L"Cache", L"Cache\\a.tmp"});
}

// A locked file, which the library may also be refused to look at or list, stays and is reported,
// and it is not offered again that day.
void CheckLockedFile(DWORD refusal) {
  InstallFromStock(L"zinfoc.dll");
  TurnOnDetailReports();
  const std::wstring path = MakeFile(WorkPath(L"a\\locked"));
  const UniqueHandle lock = LockAgainstAll(path);
  TestEngine engine({{1, 1, Rules(Dir(L"a"))}});
  engine.Scan({1});
  {
    std::optional<RefusedLooks> refused;
    if (refusal != ERROR_SUCCESS) refused.emplace(engine.module(), WorkPath(L"a"), refusal);
    CHECK(engine.Clean({1}) == Texts{L"0 a\\locked"});
  }
  CHECK(ItemTotals(engine) == Texts{L"1 1 0 0"});
  CHECK(WasLogged(L"DeleteFile failed, Path: " + path + L" Err: 32"));
  CHECK(SentReports(L"ravo_clear_delfail") ==
        Texts{L"table=ravo_clear_delfail filepath=" + path + L" rubbishsize=4"});

  engine->Uninitialize();
  engine->Uninitialize();
  engine->Initialize();
  MakeFile(WorkPath(L"a\\other"));
  CHECK(engine.Scan({}) == Texts{L"a\\other"});
}

TEST_CASE("a locked file is reported and not offered again that day") {
  CheckLockedFile(ERROR_SUCCESS);
}

TEST_CASE("a locked file that may not be looked at or listed is still there") {
  CheckLockedFile(ERROR_ACCESS_DENIED);
}

TEST_CASE("saving the day's list removes the temporary files that a killed host left of it") {
  const Texts others = {L"sregtrash.dat.1234.tmp", L"strash.dat.12a.tmp", L"strash.dat.tmp",
                        L"strash.dat.1234.tmp.old", L"xstrash.dat.1234.tmp"};
  const Texts stale = {L"strash.dat.1234.tmp", L"STRASH.DAT.5678.TMP"};
  // Another process may be writing these at this moment.
  const Texts fresh = {L"strash.dat.4321.tmp", L"strash.dat.8765.tmp"};
  for (const Texts& names : {others, stale, fresh}) {
    for (const std::wstring& name : names) SetAgeInMinutes(MakeFile(DataFilePath(name)), 11);
  }
  SetAgeInMinutes(DataFilePath(fresh[0]), 9);
  SetAgeInMinutes(DataFilePath(fresh[1]), -60);
  const UniqueHandle locked = LockAgainstAll(MakeFile(WorkPath(L"a\\locked")));
  TestEngine engine({{1, 1, Rules(Dir(L"a"))}});
  engine.Scan({1});
  engine.Clean({1});
  engine->Uninitialize();
  CHECK(IsExistingFile(DataFilePath(L"strash.dat")));
  for (const Texts& names : {others, fresh}) {
    for (const std::wstring& name : names) CHECK(IsExistingFile(DataFilePath(name)));
  }
  for (const std::wstring& name : stale) CHECK_FALSE(PathExists(DataFilePath(name)));
}

TEST_CASE("a day's list that could not be read is not saved over") {
  const std::wstring list = DataFilePath(L"strash.dat");
  SYSTEMTIME now;
  GetLocalTime(&now);
  MakeContainer(list, "<items><item>" + WideToUtf8String(MakeFile(WorkPath(L"a\\kept"))) +
                          "</item></items><time>" + std::to_string(now.wYear) + '.' +
                          std::to_string(now.wMonth) + '.' + std::to_string(now.wDay) + "</time>");
  const std::string before = ReadBytes(list);
  {
    std::optional<TestEngine> engine;
    {
      const UniqueHandle scan = LockAgainstAll(list);
      engine.emplace(RuleXml({{1, 1, Rules(Dir(L"a"))}}));
    }
    CHECK(engine->Scan({1}) == Texts{L"a\\kept"});
  }
  CHECK(ReadBytes(list) == before);
  CHECK(TestEngine({{1, 1, Rules(Dir(L"a"))}}).Scan({1}).empty());
}

TEST_CASE("two hosts at once keep each other's failures of the day") {
  const std::string rules = RuleXml({{1, 1, Rules(Dir(L"a"))}, {2, 1, Rules(Dir(L"b"))}});
  if (ChildRole() == L"second host") {
    const UniqueHandle locked = LockAgainstAll(WorkPath(L"b\\locked"));
    TestEngine engine(rules);
    engine.Scan({2});
    CHECK(engine.Clean({2}) == Texts{L"0 b\\locked"});
    return;
  }
  MakeFile(WorkPath(L"b\\locked"));
  const UniqueHandle locked = LockAgainstAll(MakeFile(WorkPath(L"a\\locked")));
  TestEngine engine(rules);
  engine.Scan({1});
  CHECK(engine.Clean({1}) == Texts{L"0 a\\locked"});
  CHECK(RunAsChild(L"each other's failures", L"second host") == 0);
  engine->Uninitialize();
  REQUIRE(engine->Initialize() == S_OK);
  CHECK(engine.Scan({1, 2}).empty());
}

TEST_CASE("a locked file counts as removed only when the deletion helper takes it") {
  const SuiteKey suite;
  InstallFromStock(L"zvapi.dll");
  InstallFromStock(L"zhandler.dll");
  const UniqueHandle taken = LockAgainstAll(MakeFile(WorkPath(L"a\\taken.dat")));
  const UniqueHandle declined = LockAgainstAll(MakeFile(WorkPath(L"b\\declined.dat")));
  const std::string hand_over = R"(<specialop><item op="2" file="*.dat"/></specialop>)";
  TestEngine engine({{1, 1, hand_over + Rules(Dir(L"a"))}, {2, 1, hand_over + Rules(Dir(L"b"))}});
  engine.Scan({1, 2});
  CHECK(engine.Clean({1}) == Texts{L"1 a\\taken.dat"});
  SetEnvironmentVariableW(L"ZHANDLER_DECLINE", L"1");
  CHECK(engine.Clean({2}) == Texts{L"0 b\\declined.dat"});
  CHECK(RecordedCalls(L"zhandler").size() == 2);
  CHECK(engine.Scan({}).empty());
}

TEST_CASE("the policy decides what happens while the item's program runs") {
  MakeFile(WorkPath(L"a\\1"));
  MakeFile(WorkPath(L"b\\2"));
  TestEngine engine(
      {{1, 1, kIdleProgram + Rules(Dir(L"a"))}, {2, 1, kIdleProgram + Rules(Dir(L"b"))}});
  const ChildProcess program = ChildProcess::Idle(WorkPath(L"idle.exe"));
  CHECK_FALSE(engine->IsItemProgramRunning(1));
  engine.Scan({1, 2});
  CHECK(engine->IsItemProgramRunning(1) == TRUE);

  engine->SelectCleanItem(2, kSkip);
  engine->SelectCleanItem(2, kCleanAnyway);
  CHECK(engine.Clean({1}, RunningProgramPolicy{3}).empty());
  CHECK(SkippedItems(engine) == Texts{L"1 4096", L"2 4096"});

  CHECK(engine.Clean({1}, kCleanAnyway) == Texts{L"1 a\\1"});
  CHECK(SkippedItems(engine) == Texts{L"1 4096"});
  engine.Clean({1}, kSkip);
  CHECK(ItemTotals(engine) == Texts{L"1 1 0 0"});
  CHECK_FALSE(program.HasEnded());

  CHECK(engine.Clean({2}, kCloseFirst) == Texts{L"1 b\\2"});
  CHECK(program.HasEnded());
  CHECK(SkippedItems(engine).empty());
}

BOOL WINAPI RefuseToTerminate(HANDLE, UINT) { return FALSE; }

TEST_CASE("a program that will not end spares its item, unless that is closed by force") {
  MakeFile(WorkPath(L"a\\1"));
  MakeFile(WorkPath(L"b\\2"));
  TestEngine engine({{1, 1, kIdleProgram + Rules(Dir(L"a"))},
                     {2, 1, kIdleProgram + Rules(Dir(L"b")), "", R"(autokill="1")"}});
  const ChildProcess program = ChildProcess::Idle(WorkPath(L"idle.exe"));
  engine.Scan({1, 2});
  {
    const ImportHook hook(engine.module(), "TerminateProcess", RefuseToTerminate);
    engine->SelectCleanItem(1, kCloseFirst);
    CHECK(engine.Clean({2}, kSkip) == Texts{L"1 b\\2"});
    CHECK(SkippedItems(engine) == Texts{L"1 4096"});
  }
  engine.Clean({2}, kSkip);
  CHECK(program.HasEnded());
}

TEST_CASE("a program counts as running wherever it runs, and only the user's own are closed") {
  using Others = OtherSessions::Processes;
  MakeFile(WorkPath(L"a\\1"));
  TestEngine engine({{1, 1, R"(<process name="keeper.exe"/>)" + Rules(Dir(L"a"))}});
  engine.Scan({1});
  const std::pair<const wchar_t*, DWORD Others::*> others[] = {
      {L"service", &Others::service},         {L"xp", &Others::xp_service},
      {L"other", &Others::other_user},        {L"unknown", &Others::unreadable},
      {L"account", &Others::service_account}, {L"alongside", &Others::user_alongside},
      {L"guarded", &Others::guarded},         {L"sealed", &Others::sealed_token},
  };
  for (const auto& [folder, kind] : others) {
    CAPTURE(std::wstring(folder));
    const ChildProcess program =
        ChildProcess::Idle(WorkPath(folder + std::wstring(L"\\keeper.exe")));
    Others processes;
    processes.*kind = program.id();
    const OtherSessions sessions(engine.module(), processes);
    CHECK(engine->IsItemProgramRunning(1) == TRUE);
    CHECK(engine.Clean({1}, kSkip).empty());
    CHECK(engine.Clean({1}, kCloseFirst).empty());
    CHECK_FALSE(program.HasEnded());
  }
  const ChildProcess own = ChildProcess::Idle(WorkPath(L"own\\keeper.exe"));
  const OtherSessions sessions(engine.module(), {});
  CHECK(engine->IsItemProgramRunning(1) == TRUE);
  CHECK(engine.Clean({1}, kCloseFirst) == Texts{L"1 a\\1"});
  CHECK(own.HasEnded());
}

TEST_CASE("the host is never ended as an item's program") {
  MakeFile(WorkPath(L"a\\1"));
  const std::string host = WideToUtf8String(GetFileNameOfPath(GetModulePath(nullptr)));
  TestEngine engine({{1, 1, "<process name=\"" + host + "\"/>" + Rules(Dir(L"a"))}});
  engine.Scan({1});
  CHECK(engine.Clean({1}, kCloseFirst).empty());
  CHECK(SkippedItems(engine) == Texts{L"1 4096"});
}

}  // namespace

}  // namespace zjunksweep

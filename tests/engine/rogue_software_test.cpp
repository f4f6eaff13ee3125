#include "core/files/file_status.h"
#include "core/files/size_on_disk.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/sessions.h"
#include "support/stock.h"
#include "support/system_fixer.h"
#include "support/system_links.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

using enum TrashEngineMessageType;

constexpr uint32_t kFirst = 81000001;
constexpr uint32_t kSecond = 81000002;
constexpr uint32_t kThird = 81000003;

// The smallest file takes up a whole cluster, so this is the size on disk of that many small
// files; with 4096-byte clusters, Clusters(3) is 12288.
std::wstring Clusters(uint32_t count) {
  return std::to_wstring(count * GetSizeOnDisk(1, WorkPath()));
}

Texts FixerCalls() { return RecordedCalls(L"zsysfixer"); }

// Two programs of the first item, with one and two files, and one of the second.
struct RogueMachine {
  // Two stands between the programs of type 1, so a place in the findings differs from an index
  // within an item: Ads comes third here but has index 1 in the first item. The backslash after
  // its folder must make no difference to the paths found.
  RogueMachine() {
    InstallFromStock(L"zsysfixer.dll");
    InstallRogueList();
    for (const wchar_t* file : {L"bar\\a.dll", L"ads\\b.dll", L"ads\\sub\\c.dll", L"two\\d.dll"})
      MakeFile(WorkPath(file));
    SetFixerFindings(kSharedRogueTask, {RogueProgram(L"Toolbar", 1, WorkPath(L"bar")),
                                        RogueProgram(L"Two", 2, WorkPath(L"two")),
                                        RogueProgram(L"Ads", 1, WorkPath(L"ads\\"))});
  }

  // Members are initialised before the constructor's body runs, so the engine already exists when
  // the library and its findings are put in place. No scan may come before that body is done.
  TestEngine engine{{kFirst, 8}, {kSecond, 8}, {kThird, 8}};
};

TEST_CASE_FIXTURE(RogueMachine, "rogue software is listed, described and fixed @win7 @chinese") {
  Texts notices;
  // In these notices first_value is the address of a text, which is copied while the message is
  // being handled.
  engine.host.on_message = [&](const TrashEngineMessage& message) {
    if (const auto* notice = MessageAs<WorkItemNoticeMessage>(&message)) {
      notices.push_back(std::to_wstring(notice->rule_id) + L' ' +
                        reinterpret_cast<const wchar_t*>(notice->first_value) + L' ' +
                        std::to_wstring(notice->second_value));
    }
  };
  CHECK(engine.Scan({kFirst, kSecond}) ==
        Texts{L"ads\\b.dll", L"ads\\sub\\c.dll", L"bar\\a.dll", L"two\\d.dll"});
  CHECK(notices == Texts{L"0 Toolbar.exe;helper.exe 3", L"1 Ads.exe;helper.exe 96",
                         L"0 Two.exe;helper.exe 96"});
  CHECK(engine.host.found[1].message.rule_id == 1);
  // The count is of programs but the size is of files: two programs with three files in the first
  // item.
  CHECK(engine.host.LinesOf(kItemScanEnd) ==
        Texts{L"8 81000001 2 " + Clusters(3), L"8 81000002 1 " + Clusters(1)});

  // The stand-in leaves sub-folders alone, so this file shows that the engine deletes none itself,
  // and that a program counts as removed only once nothing of it is left.
  CHECK(engine.Clean({kFirst}) ==
        Texts{L"0 ", L"0 ads\\sub\\c.dll", L"1 ads\\b.dll", L"1 bar\\a.dll"});
  // Toolbar is the one program wholly gone, yet the size covers both deleted files, including
  // b.dll of the unfinished Ads.
  CHECK(engine.host.LinesOf(kItemCleanEnd) == Texts{L"8 81000001 1 " + Clusters(2)});
  CHECK(PathExists(WorkPath(L"ads\\sub\\c.dll")));
  CHECK_FALSE(PathExists(WorkPath(L"bar\\a.dll")));
  REQUIRE(DeleteFileW(WorkPath(L"ads\\sub\\c.dll").c_str()));
  // The file that the test deleted itself is credited to this clean, since what counts is that it
  // is gone after the fix.
  CHECK(engine.Clean({kFirst}) == Texts{L"1 ", L"1 ads\\sub\\c.dll"});
  CHECK(engine.host.LinesOf(kItemCleanEnd) == Texts{L"8 81000001 1 " + Clusters(1)});
  CHECK(engine.Clean({kFirst}).empty());

  engine->Uninitialize();
  // The second fix task holds Ads alone, as the first one finished Toolbar, and the empty third
  // clean starts no task.
  CHECK(FixerCalls() == Texts{L"scan task 181 " + kSharedRogueTask, L"fix task " + kSharedRogueTask,
                              L"fix Toolbar", L"fix Ads", L"fix task " + kSharedRogueTask,
                              L"fix Ads", L"cancel scan", L"cancel fix", L"release"});
  CHECK(GetModuleHandleW(L"zsysfixer.dll") == nullptr);
}

TEST_CASE_FIXTURE(RogueMachine, "the queries about rogue software") {
  uint32_t number = 9;
  const wchar_t* name = nullptr;
  const wchar_t* text = nullptr;
  CHECK(engine->GetRogueTypeCount(&number) == S_OK);
  CHECK(number == 0);

  engine.Scan({kFirst});
  REQUIRE(engine->GetRogueSoftInfo(kFirst, 1, &name, &text, 0) == S_OK);
  CHECK(Texts{name, text} == Texts{L"Ads", L"Ads.exe;helper.exe"});
  CHECK(engine->GetRogueSoftInfo(kSecond, 1, &name, &text, 0) == E_FAIL);
  CHECK(engine->GetRogueSoftInfo(kThird + 1, 0, &name, &text, 0) == E_INVALIDARG);
  CHECK(engine->GetRogueSoftInfo(kFirst, 0, &name, nullptr, 0) == kEngineBadArgument);

  engine->GetRogueTypeCount(&number);
  // Scanning a single item is enough to make all three types known; their indexes run from 0 to 2.
  CHECK(number == 3);
  REQUIRE(engine->GetRogueType(2, &text, &number) == S_OK);
  CHECK(std::wstring(text) == L"Cannot be uninstalled");
  CHECK(number == 11);
  CHECK(engine->GetRogueType(3, &text, &number) == E_FAIL);
  CHECK(engine->GetRogueType(0, nullptr, &number) == E_FAIL);
  CHECK(engine->GetRogueTypeCount(nullptr) == E_FAIL);

  engine->Reset();
  CHECK(engine->GetRogueSoftInfo(kFirst, 0, &name, &text, 0) == E_FAIL);
  engine->Uninitialize();
  CHECK(engine->GetRogueType(0, &text, &number) == E_FAIL);
}

TEST_CASE_FIXTURE(RogueMachine, "the shared rogue task runs once per reset, the third every time") {
  const std::wstring shared = L"scan task 181 " + kSharedRogueTask;
  const std::wstring third = L"scan task 185 " + kThirdRogueTask;
  SetFixerFindings(kThirdRogueTask, {RogueProgram(L"Three", 3, WorkPath(L"two"))});
  engine->SetCountExcludedSizes(1);
  CHECK(engine.Scan({kFirst, kThird}) == Texts{L"two\\d.dll"});
  engine->SetCountExcludedSizes(0);
  // An empty selection covers every item: three files of the first, and d.dll once for Two and
  // once for Three.
  CHECK(engine.Scan({}).size() == 3 + 2);
  engine.Scan({});
  engine->Reset();
  engine.Scan({kSecond});
  CHECK(FixerCalls() == Texts{third, shared, third, third, shared});
}

TEST_CASE_FIXTURE(RogueMachine, "a rogue scan enters no link and no relative folder") {
  MakeFolderLink(WorkPath(L"bar\\link"), WorkPath(L"two"));
  MakeFolderLink(WorkPath(L"user's link"), WorkPath(L"two"));
  // Makes ads\sub resolve to a real folder, so that only the refusal of relative paths keeps c.dll
  // out of the result.
  SetCurrentDirectoryW(WorkPath().c_str());
  SetFixerFindings(kThirdRogueTask, {RogueProgram(L"Linked", 3, WorkPath(L"bar")),
                                     RogueProgram(L"Relative", 3, L"ads\\sub"),
                                     RogueProgram(L"Missing", 3, WorkPath(L"missing")),
                                     RogueProgram(L"Behind", 3, WorkPath(L"user's link"))});
  CHECK(engine.Scan({kThird}) == Texts{L"bar\\a.dll"});
  CHECK(engine.host.LinesOf(kItemScanEnd) == Texts{L"8 81000003 4 " + Clusters(1)});
  // Once links pass as the system's, a program's folder that is itself a link is entered, but the
  // link inside bar still is not.
  const SystemOwnedLinks system_links(engine.module());
  engine->Reset();
  CHECK(engine.Scan({kThird}) == Texts{L"bar\\a.dll", L"user's link\\d.dll"});
}

TEST_CASE_FIXTURE(RogueMachine, "an excluded rogue program is neither fixed nor counted") {
  engine.Scan({kFirst});
  // Index 0 of the first item is Toolbar, so its file stays and only Ads goes to the fixer.
  engine->ExcludeSubItem(kFirst, 0);
  CHECK(engine.Clean({kFirst}) == Texts{L"0 ", L"0 ads\\sub\\c.dll", L"1 ads\\b.dll"});
  CHECK(engine.host.LinesOf(kItemCleanEnd) == Texts{L"8 81000001 0 " + Clusters(1)});
  CHECK(PathExists(WorkPath(L"bar\\a.dll")));
  CHECK(FixerCalls().back() == L"fix Ads");
}

TEST_CASE_FIXTURE(RogueMachine, "a fix that cannot start or is stopped does not count as cleaned") {
  engine.Scan({kSecond, kThird});
  const auto check_fails = [&] {
    CHECK(engine.Clean({kSecond}) == Texts{L"0 "});
    CHECK(engine.host.LinesOf(kItemCleanEnd) == Texts{L"8 81000002 0 0"});
  };
  for (const wchar_t* operation : {L"AddFixTask", L"StartFix"}) {
    MakeFixerFail(operation);
    check_fails();
  }
  // With nothing to fix there is nothing to fail.
  CHECK(engine.Clean({kThird}) == Texts{L"1 "});
  MakeFixerFail(nullptr);
  {
    const HangingFixer hanging(L"fix", [&] { engine->Stop(); });
    check_fails();
  }
  CHECK(FixerCalls().back() == L"cancel fix");

  // The cancelled task reads its entries only now, and they must still be there.
  CHECK(engine.Clean({kSecond}) == Texts{L"1 ", L"1 two\\d.dll"});
  const Texts calls = FixerCalls();
  // The first of these calls comes from the cancelled task, which gets to Two only after its
  // cancel was recorded; the other two are the new task's.
  CHECK(Texts(calls.end() - 3, calls.end()) ==
        Texts{L"fix Two", L"fix task " + kSharedRogueTask, L"fix Two"});
}

TEST_CASE_FIXTURE(RogueMachine, "a fix counts only the files that are gone after it") {
  engine.Scan({kFirst});
  SetEnvironmentVariableW(L"ZSYSFIXER_KEEP", L"1");
  CHECK(engine.Clean({kFirst}) ==
        Texts{L"0 ", L"0 ads\\b.dll", L"0 ads\\sub\\c.dll", L"0 bar\\a.dll"});
  CHECK(engine.host.LinesOf(kItemCleanEnd) == Texts{L"8 81000001 0 0"});
  uint32_t count = 9;
  uint64_t bytes = 9;
  engine->GetCleanResult(&count, &bytes);
  CHECK(count == 0);
  CHECK(bytes == 0);
  for (const wchar_t* file : {L"bar\\a.dll", L"ads\\b.dll", L"ads\\sub\\c.dll"})
    CHECK(PathExists(WorkPath(file)));
}

TEST_CASE_FIXTURE(RogueMachine, "a record's keys count only where they stand whole") {
  MakeFile(WorkPath(L"precious\\keep.dat"));
  const ChildProcess keeper = ChildProcess::Idle(WorkPath(L"precious\\keeper.exe"));
  // The key folder= is also the tail of installfolder=, and process= that of myprocess=. The
  // longer keys stand first, so a plain search for the shorter text would take precious and
  // keeper.exe in place of bar and nested.exe.
  SetFixerFindings(kThirdRogueTask, {{L"Nested", L"type=3|installfolder=" + WorkPath(L"precious") +
                                                     L"|folder=" + WorkPath(L"bar") +
                                                     L"|myprocess=keeper.exe|process=nested.exe"}});
  CHECK(engine.Scan({kThird}) == Texts{L"bar\\a.dll"});
  const wchar_t* name = nullptr;
  const wchar_t* processes = nullptr;
  REQUIRE(engine->GetRogueSoftInfo(kThird, 0, &name, &processes, 0) == S_OK);
  CHECK(std::wstring(processes) == L"nested.exe");
  CHECK(engine.Clean({kThird}) == Texts{L"1 ", L"1 bar\\a.dll"});
  CHECK_FALSE(keeper.HasEnded(300));
  CHECK(PathExists(WorkPath(L"precious\\keep.dat")));
}

TEST_CASE_FIXTURE(RogueMachine, "a fix ends the programs in its folders of the host's user only") {
  const ChildProcess own = ChildProcess::Idle(WorkPath(L"bar\\own.exe"));
  const ChildProcess service = ChildProcess::Idle(WorkPath(L"bar\\service.exe"));
  const ChildProcess xp_service = ChildProcess::Idle(WorkPath(L"bar\\xp.exe"));
  const ChildProcess other_user = ChildProcess::Idle(WorkPath(L"bar\\other.exe"));
  const ChildProcess service_account = ChildProcess::Idle(WorkPath(L"bar\\account.exe"));
  const ChildProcess user_alongside = ChildProcess::Idle(WorkPath(L"bar\\alongside.exe"));
  // All five are children of the test and must be running by now, as the engine is made to see
  // them as foreign by their process ids.
  const OtherSessions sessions(engine.module(), {.service = service.id(),
                                                 .xp_service = xp_service.id(),
                                                 .other_user = other_user.id(),
                                                 .service_account = service_account.id(),
                                                 .user_alongside = user_alongside.id()});
  engine.Scan({kFirst});
  engine.Clean({kFirst});
  // The long wait is for the one program that must end. Once it has, the fix has passed over the
  // others, so a short wait is enough for each.
  CHECK(own.HasEnded(30'000));
  for (const ChildProcess* spared :
       {&service, &xp_service, &other_user, &service_account, &user_alongside})
    CHECK_FALSE(spared->HasEnded(300));
}

TEST_CASE_FIXTURE(RogueMachine, "a stopped rogue scan keeps what it found until then") {
  {
    const HangingFixer hanging(L"scan", [&] { engine->Stop(); });
    CHECK(engine.Scan({kSecond}) == Texts{L"two\\d.dll"});
  }
  CHECK(FixerCalls().back() == L"cancel scan");
  // The cancelled task reports everything again as the fix begins.
  engine.Clean({kSecond});
  const wchar_t* text = nullptr;
  // Two would stand at index 1 as well if the repeated report were added to the first one. Neither
  // result is read, so one variable takes both.
  CHECK(engine->GetRogueSoftInfo(kSecond, 1, &text, &text, 0) == E_FAIL);
}

TEST_CASE("without the system fixer a rogue item is empty") {
  TestEngine engine{{kFirst, 8}};
  // Nothing installs the library here. The scan still sends its end message, and cleaning an item
  // that holds nothing succeeds.
  CHECK(engine.Scan({kFirst}).empty());
  CHECK(engine.host.LinesOf(kItemScanEnd) == Texts{L"8 81000001 0 0"});
  CHECK(engine.Clean({kFirst}) == Texts{L"1 "});
}

}  // namespace
}  // namespace zjunksweep

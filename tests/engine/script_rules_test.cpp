#include "core/platform/environment.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/stock.h"
#include "support/system_fixer.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

constexpr int64_t kWeek = 7 * 24 * 60;

TestItem ScriptItem(const std::string& attributes = {}) {
  return {7, 1, Rules(R"(<script uuid="task" )" + attributes + "/>", 3)};
}

void LetScriptReport(const Texts& paths) {
  InstallFromStock(L"zsysfixer.dll");
  std::vector<FixerEntry> entries;
  for (const std::wstring& path : paths) entries.push_back({L"", L"path=" + path});
  SetFixerFindings(L"task", entries);
}

// Returns the path, so a call can stand in a list. Writing into a folder renews its time, so a
// folder is aged after its contents are made.
std::wstring Aged(const std::wstring& path, int64_t minutes) {
  SetAgeInMinutes(path, minutes);
  return path;
}

std::wstring AgedFile(std::wstring_view name, int64_t minutes) {
  return Aged(MakeFile(WorkPath(name)), minutes);
}

TEST_CASE("a script's files and folders are cleaned when they are over a week old") {
  MakeFile(WorkPath(L"tree\\sub\\new"));
  // Only the age of the named path counts: tree\sub\new is fresh but goes with tree. recent is
  // five minutes short of the limit, which leaves the test time to run.
  LetScriptReport({Aged(WorkPath(L"tree"), kWeek + 1) + L'\\', AgedFile(L"old", kWeek + 1),
                   AgedFile(L"recent", kWeek - 5), AgedFile(L"future", -60), WorkPath(L"missing")});
  TestEngine engine{ScriptItem()};
  engine.Scan({7});
  CHECK(engine.host.LinesOf(TrashEngineMessageType::kWorkItemNotice) == Texts{L"7 3 0"});
  CHECK(engine.host.LinesOf(TrashEngineMessageType::kEntryFound) ==
        Texts{L"tree\\sub\\new", L"tree\\sub", L"old", L"tree"});
  CHECK(WasLogged(L"ZCommonXmlScanWorkItem::NeedDel->GetLastWriteTime fail"));
  CHECK(WasLogged(L"ZCommonXmlScanWorkItem::NeedDel->LastWriteTime is abnormal"));

  engine.Clean({7});
  CHECK(ListTree(WorkPath()) == Texts{L"future", L"recent"});
  engine->Uninitialize();
  CHECK(RecordedCalls(L"zsysfixer") ==
        Texts{L"scan task 256 task", L"cancel scan", L"cancel fix", L"release"});
}

TEST_CASE("a script rule has a limit of its own, and does not run under the scan flag") {
  LetScriptReport({AgedFile(L"old", 61), AgedFile(L"recent", 55)});
  TestEngine engine{ScriptItem(R"(scfiletimelimit="60")")};
  engine->SetCountExcludedSizes(1);
  CHECK(engine.Scan({7}).empty());
  engine->SetCountExcludedSizes(0);
  // An empty list of ids still runs item 7.
  CHECK(engine.Scan({}) == Texts{L"old"});
}

TEST_CASE("a script cannot name what is relative, a mask, special or behind a link") {
  AgedFile(L"relative", 10);
  AgedFile(L"kept\\file", 10);
  const std::wstring link = MakeFolderLink(WorkPath(L"link"), Aged(WorkPath(L"kept"), 10));
  MakeFolderLink(WorkPath(L"junk\\link"), WorkPath(L"kept"));
  MakeFile(L"D:\\file");
  // Makes the relative path, and the one without a drive, lead to a real file that is old enough,
  // so that only their form can rule them out.
  SetCurrentDirectoryW(WorkPath().c_str());
  LetScriptReport({L"", L"relative", L"\\t\\work\\relative", WorkPath(L"kept\\*"), link,
                   link + L'\\', link + L"\\.", link + L"\\file", Aged(L"D:\\", 10),
                   Aged(GetWindowsFolder(), 10) + L"\\temp\\..", Aged(WorkPath(L"junk"), 10)});
  TestEngine engine{ScriptItem(R"(scfiletimelimit="1")")};
  // junk\link leads to kept, yet neither the link nor what lies behind it is listed.
  CHECK(engine.Scan({7}) == Texts{L"junk"});
}

TEST_CASE("a script's path is read only from the key that is named so whole") {
  InstallFromStock(L"zsysfixer.dll");
  // backuppath and filepath end in path too, so a plain search for path= would pick up precious
  // and kept.
  SetFixerFindings(L"task", {{L"", L"backuppath=" + AgedFile(L"precious", kWeek + 1) + L"|path=" +
                                       AgedFile(L"old", kWeek + 1)},
                             {L"", L"filepath=" + AgedFile(L"kept", kWeek + 1)}});
  TestEngine engine{ScriptItem()};
  CHECK(engine.Scan({7}) == Texts{L"old"});
}

TEST_CASE("a script that cannot run or is stopped yields nothing") {
  TestEngine engine{ScriptItem()};
  CHECK(engine.Scan({7}).empty());
  CHECK(WasLogged(L"ZCommonXmlScanWorkItem::ScanByScript->Scan fail"));

  LetScriptReport({AgedFile(L"old", kWeek + 1)});
  {
    const HangingFixer hanging(L"scan", [&] { engine->Stop(); });
    CHECK(engine.Scan({}).empty());
  }
  CHECK(engine.Scan({}) == Texts{L"old"});
}

DWORD script_milliseconds = 0;

// Only the script takes time.
DWORD WINAPI TickCountByTasks() { return RecordedCalls(L"zsysfixer").size() * script_milliseconds; }

TEST_CASE("a script that takes over twenty seconds is reported") {
  InstallFromStock(L"zinfoc.dll");
  LetScriptReport({L""});
  TestEngine engine{ScriptItem()};
  const ImportHook clock(engine.module(), "GetTickCount", TickCountByTasks);
  // A recorded call moves the clock by script_milliseconds, so the scan seems to last that long
  // whatever the count was before. 20000 is still within the limit and 20001 is not, hence one
  // report from two scans.
  for (const DWORD milliseconds : {20'000u, 20'001u}) {
    script_milliseconds = milliseconds;
    engine.Scan({7});
  }
  CHECK(SentReports(L"ravo_clear_scantime") ==
        Texts{L"table=ravo_clear_scantime softid=7 subid=3 scantime=20001 ver=1"});
}

}  // namespace
}  // namespace zjunksweep

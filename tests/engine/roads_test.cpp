// The order of events in a scan and in a clean, and what a host may do meanwhile.
#include <cstdlib>

#include "core/files/file_status.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/process_usage.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

using enum TrashEngineMessageType;

// One file of one cluster for each of the items 11, 12 and 21.
std::string PlantThreeItems() {
  // Makes no folder d, so item 31 is a known item that never has a result.
  for (const wchar_t* path : {L"a\\1.tmp", L"b\\2.tmp", L"c\\3.tmp"}) MakeFile(WorkPath(path));
  // The 5 and 2 are the rule and sub-item that messages about item 11 must carry; the other items
  // leave them out and report 0 0.
  return RuleXml({{11, 1, Rules(Dir(L"a"), 5, 2)},
                  {12, 1, Rules(Dir(L"b"))},
                  {21, 2, Rules(Dir(L"c"))},
                  {31, 3, Rules(Dir(L"d"))}});
}

// The state is set to zero first, so the result is defined even if the query fails.
EngineState StateOf(const TestEngine& engine) {
  EngineState state{};
  engine->GetState(&state);
  return state;
}

TEST_CASE("a scan goes by the catalogue and a clean by the selection") {
  TestEngine engine(PlantThreeItems());
  // Item 12 is given twice and category 2 comes first, to show that neither decides the outcome.
  engine.Scan({21, 12, 11, 12});
  // The first number is the message type, and percentages are progress. Categories run 1, 2, 3
  // although 21 was added first, while 12 still comes before 11 inside category 1. The repeated 12
  // is scanned once, so three items give 33, 66 and 100%. Category 3 has nothing to scan and is
  // still opened and closed.
  CHECK(engine.host.lines == Texts{L"1",
                                   L"3 1",
                                   L"5 1 12 Item 12",
                                   L"8 12 0 0",
                                   L"7 b\\2.tmp",
                                   L"6 1 12 1 4096",
                                   L"33%",
                                   L"5 1 11 Item 11",
                                   L"8 11 5 2",
                                   L"7 a\\1.tmp",
                                   L"6 1 11 1 4096",
                                   L"66%",
                                   L"4 1 2 8192",
                                   L"3 2",
                                   L"5 2 21 Item 21",
                                   L"8 21 0 0",
                                   L"7 c\\3.tmp",
                                   L"6 2 21 1 4096",
                                   L"100%",
                                   L"4 2 1 4096",
                                   L"3 3",
                                   L"4 3 0 0",
                                   L"2",
                                   L"100%"});
  const EntryFoundMessage& found = engine.host.found.at(1).message;
  CHECK(std::vector{found.category_id, found.item_id, found.kept, found.rule_id, found.sub_id,
                    found.is_folder} == std::vector<uint32_t>{1, 11, 1, 5, 2, 0});
  // The space on disk, one cluster, and not the length of the small file.
  CHECK(found.bytes == 4096);
  CHECK(StateOf(engine) == EngineState::kScanned);

  engine.Clean({21, 11, 31});
  // Category 2 comes first because 21 was selected first. Progress counts the two files, hence 50%
  // and 100%, and item 31 is opened and closed with zeros.
  CHECK(engine.host.lines == Texts{L"100", L"102 2", L"104 2 21", L"106 1 c\\3.tmp", L"50%",
                                   L"105 2 21 1 4096", L"103 2 1 4096", L"102 1", L"104 1 11",
                                   L"106 1 a\\1.tmp", L"100%", L"105 1 11 1 4096", L"103 1 1 4096",
                                   L"102 3", L"104 3 31", L"105 3 31 0 0", L"103 3 0 0", L"101",
                                   L"100%"});
  // Folders stay when their file goes, and the unselected item 12 keeps its file.
  CHECK(ListTree(WorkPath()) == Texts{L"a", L"b", L"b\\2.tmp", L"c"});
  CHECK(StateOf(engine) == EngineState::kCleaned);

  engine.Clean({});
  // An empty choice opens no category, yet still begins, ends and reaches 100%.
  CHECK(engine.host.lines == Texts{L"100", L"101", L"100%"});
}

TEST_CASE("a cancelled scan or clean still closes its item and its category") {
  TestEngine engine(PlantThreeItems());
  // One handler serves both halves: it cancels when the scan opens item 12 and when the clean
  // opens item 11.
  engine.host.on_message = [&](const TrashEngineMessage&) {
    const std::wstring& line = engine.host.lines.back();
    if (line == L"5 1 12 Item 12" || line == L"104 1 11") engine.host.cancelled = true;
  };
  CHECK(engine.Scan({11, 12, 21}) == Texts{L"a\\1.tmp"});
  // The cancelled item counts as done, two of three, hence 66%. Item and category are closed with
  // what was found, and category 2 is never opened.
  CHECK(Texts(engine.host.lines.end() - 5, engine.host.lines.end()) ==
        Texts{L"6 1 12 0 0", L"66%", L"4 1 1 4096", L"2", L"100%"});
  CHECK(StateOf(engine) == EngineState::kScanned);

  // The flag stays set until the test clears it, and would cancel the clean before it reaches item
  // 11.
  engine.host.cancelled = false;
  engine.Clean({11, 12, 21});
  CHECK(engine.host.lines ==
        Texts{L"100", L"102 1", L"104 1 11", L"105 1 11 0 0", L"103 1 0 0", L"101", L"100%"});
  CHECK(PathExists(WorkPath(L"a\\1.tmp")));
  CHECK(StateOf(engine) == EngineState::kCleaned);
}

TEST_CASE("Stop holds only without a callback, and then until Reset") {
  TestEngine engine(PlantThreeItems());
  // Stop is called on every message and still both files are found, because the callback decides
  // while there is one.
  engine.host.on_message = [&](const TrashEngineMessage&) { engine->Stop(); };
  CHECK(engine.Scan({11, 12}).size() == 2);

  engine->Reset();
  engine.host.on_message = [&](const TrashEngineMessage& message) {
    if (message.type != kEntryFound) return;
    // The callback has to go before Stop is called, or Stop would have no effect, as above.
    engine->SetCallback(nullptr);
    engine->Stop();
  };
  engine.Scan({11, 12});
  // The recording ends where the callback was removed, not where the scan ended.
  CHECK(engine.host.lines.back() == L"7 a\\1.tmp");
  uint64_t bytes = 0;
  // No size for item 12 shows that the scan stopped before it had a result.
  CHECK(engine->GetItemTrashSize(12, &bytes) == E_FAIL);

  engine->Reset();
  engine.Scan({12});
  engine.Clean({12});
  // The callback is still removed, so nothing is recorded, and the deleted file is the only sign
  // that the clean ran.
  CHECK(engine.host.lines.empty());
  CHECK_FALSE(PathExists(WorkPath(L"b\\2.tmp")));
}

TEST_CASE("a scan without a catalogue fails and leaves the engine as it was") {
  TestEngine engine(PlantThreeItems());
  // Brings the engine to kCleaned, a state that the failed scan would visibly change if it left
  // its mark.
  engine.Clean({});
  engine->Uninitialize();
  // The next call goes to the engine directly, so old lines would still be there.
  engine.host.lines.clear();
  CHECK(engine->Scan() == E_FAIL);
  // The beginning is announced before the failure, and no end message follows it.
  CHECK(engine.host.lines == Texts{L"1"});
  CHECK(StateOf(engine) == EngineState::kCleaned);
  REQUIRE(engine->Initialize() == S_OK);
  CHECK(engine.Scan({11}).size() == 1);
}

TEST_CASE("inside a callback the engine answers queries and refuses new work") {
  TestEngine engine(PlantThreeItems());
  engine.host.on_message = [&](const TrashEngineMessage& message) {
    // Message types below kCleanBegin belong to a scan, the others to a clean, so the type alone
    // tells which state is due.
    CHECK(StateOf(engine) ==
          (message.type < kCleanBegin ? EngineState::kScanning : EngineState::kCleaning));
    for (const HRESULT answer :
         {engine->Reset(), engine->Uninitialize(), engine->Scan(), engine->Clean(),
          engine->AddScanItem(21), engine->AddScanCategory(1)}) {
      CHECK(answer == kEngineBusy);
    }
    // The answers are not checked. These calls only have to return while the engine waits for the
    // callback.
    uint32_t count = 0;
    engine->QueryItemDetails(11, &count);
    engine->GetCategoryCount(&count);
    engine->GetCategoryItemCounts(3, &count, nullptr);
    engine->RefreshInstallState();
  };
  CHECK(engine.Scan({11, 12}).size() == 2);
  // Adds nothing and finds the same two files: items 11 and 12 are still chosen, and the refused
  // AddScanItem(21) left no trace, or there would be three.
  CHECK(engine.Scan({}).size() == 2);
  CHECK(engine.Clean({11, 12}).size() == 2);
  CHECK(WasLogged(L"Engine is scanning or cleaning now, could not accept new task"));
}

TEST_CASE("a host may change its choice in the middle of a clean") {
  TestEngine engine(PlantThreeItems());
  engine.Scan({11, 12, 21});
  engine.host.on_message = [&](const TrashEngineMessage& message) {
    // Reacts to the first removed file, while category 1 is still being cleaned.
    if (message.type != kEntryCleaned) return;
    for (const uint32_t item_id : {31, 12, 21, 99})
      engine->SelectCleanItem(item_id, RunningProgramPolicy::kSkip);
    engine->SelectSubItemByPath(21, WorkPath(L"c\\3.tmp").c_str());
  };
  // Of the late choices only item 12 counts, which is in the category being cleaned. Items 31 and
  // 21 are in others, and 99 is not in the rules.
  CHECK(engine.Clean({11}) == Texts{L"1 a\\1.tmp", L"1 b\\2.tmp"});
  CHECK(PathExists(WorkPath(L"c\\3.tmp")));
}

TEST_CASE("the last Release may come from a callback") {
  InstallRules(PlantThreeItems());
  const Library library;
  // A bare pointer, because the callback gives up the reference and a smart pointer would release
  // it a second time.
  IZJunkSweepEngine* engine = library.Create<IZJunkSweepEngine>().release();
  RecordingCallback host;
  engine->SetCallback(&host);
  REQUIRE(engine->Initialize() == S_OK);
  engine->AddScanItem(11);
  engine->AddScanItem(21);
  host.on_message = [&](const TrashEngineMessage& message) {
    // One reference is left after this, held by the running scan, so the engine lasts until Scan
    // returns. The pointer must not be used after that.
    if (message.type == kScanBegin) CHECK(engine->Release() == 1);
  };
  CHECK(engine->Scan() == S_OK);
  CHECK(host.found.size() == 2);
}

TEST_CASE("the last Release frees the results and ends the thread without Uninitialize") {
  constexpr size_t kFileCount = 500;
  // Many results make a leak large enough to stand out from the ordinary changes of the heap.
  for (size_t i = 0; i < kFileCount; ++i) MakeFile(WorkPath(L"a\\" + std::to_wstring(i)));
  InstallRules(PlantThreeItems());
  const Library library;
  // The engine is released at the end of the lambda with its results still held and Uninitialize
  // never called.
  const auto scan_and_release = [&] {
    const auto engine = library.Create<IZJunkSweepEngine>();
    REQUIRE(engine->Initialize() == S_OK);
    engine->AddScanItem(11);
    REQUIRE(engine->Scan() == S_OK);
  };
  const size_t threads = CountThreads();
  // A first round lets memory that is allocated once and kept be in use before the measurement.
  scan_and_release();
  const size_t bytes = HeapBytesInUse();
  scan_and_release();
  // Some growth is allowed: with a work path of 40 characters the limit is 500 * 40 = 20,000
  // bytes.
  CHECK(HeapBytesInUse() < bytes + kFileCount * WorkPath().size());
  CHECK(CountThreads() == threads);
}

int allocations_left = 0;

// With 2 left, two calls succeed, the third finds 0 and fails, and later ones find a negative
// number and succeed, so one call fails in each run.
void* FailOneAllocation(size_t size) { return allocations_left-- == 0 ? nullptr : malloc(size); }

TEST_CASE("wherever memory runs out, the engine does not stay busy") {
  TestEngine engine(PlantThreeItems());
  for (const auto task : {&IZJunkSweepEngine::Scan, &IZJunkSweepEngine::Clean}) {
    int failures = 0;
    // Moves the failing allocation one further in each round, until the task ends without reaching
    // it.
    for (int allowed = 0;; ++allowed) {
      MakeFile(WorkPath(L"a\\1.tmp"));
      // A complete scan after each failure is the real check: an engine that stayed busy would
      // refuse it. The file is made again because a clean may have removed it.
      REQUIRE(engine.Scan({11}).size() == 1);
      engine->SelectCleanItem(11, RunningProgramPolicy::kSkip);
      allocations_left = allowed;
      const ImportHook hook(engine.module(), "malloc", FailOneAllocation);
      // A round need not count as a failure, since the engine may get by without the memory that
      // it was refused.
      failures += (engine.get()->*task)() == E_FAIL;
      // Not below zero means that no allocation was refused, so every position has been tried.
      if (allocations_left >= 0) break;
    }
    CHECK(failures > 0);
  }
}

}  // namespace

}  // namespace zjunksweep

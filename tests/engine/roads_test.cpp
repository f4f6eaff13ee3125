// The order of events in a scan and in a clean, and what a host may do meanwhile.
#include <algorithm>

#include "core/files/file_status.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

using enum TrashEngineMessageType;

// One file of one cluster for each of the items 11, 12 and 21.
std::string PlantThreeItems() {
  for (const wchar_t* path : {L"a\\1.tmp", L"b\\2.tmp", L"c\\3.tmp"}) MakeFile(WorkPath(path));
  return RuleXml({{11, 1, Rules(Dir(L"a"), 5, 2)},
                  {12, 1, Rules(Dir(L"b"))},
                  {21, 2, Rules(Dir(L"c"))},
                  {31, 3, Rules(Dir(L"d"))}});
}

EngineState StateOf(const TestEngine& engine) {
  EngineState state{};
  engine->GetState(&state);
  return state;
}

TEST_CASE("a scan goes by the catalogue and a clean by the selection") {
  TestEngine engine(PlantThreeItems());
  engine.Scan({21, 12, 11, 12});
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
  CHECK(found.bytes == 4096);
  CHECK(StateOf(engine) == EngineState::kScanned);

  engine.Clean({21, 11, 31});
  CHECK(engine.host.lines == Texts{L"100", L"102 2", L"104 2 21", L"106 1 c\\3.tmp", L"50%",
                                   L"105 2 21 1 4096", L"103 2 1 4096", L"102 1", L"104 1 11",
                                   L"106 1 a\\1.tmp", L"100%", L"105 1 11 1 4096", L"103 1 1 4096",
                                   L"102 3", L"104 3 31", L"105 3 31 0 0", L"103 3 0 0", L"101",
                                   L"100%"});
  CHECK(ListTree(WorkPath()) == Texts{L"a", L"b", L"b\\2.tmp", L"c"});
  CHECK(StateOf(engine) == EngineState::kCleaned);

  engine.Clean({});
  CHECK(engine.host.lines == Texts{L"100", L"101", L"100%"});
}

}  // namespace

}  // namespace zjunksweep

// What the false-alarm filter withholds from scans and cleans, and how it arrives.
#include <optional>

#include "core/files/ini_file.h"
#include "core/platform/host_paths.h"
#include "support/download.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/sealing.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

using enum TrashEngineMessageType;

// Withdraws the item 11, and the sub-item 2 of the item 12.
constexpr char kFilter[] = "[softs]\r\ncount=1\r\n1=11\r\n[rules]\r\ncount=1\r\n1=12,2\r\n";
// b\x belongs to sub-item 1 of item 12. d\x is sub-item 2 of item 13, so its survival shows that
// the rule 12,2 withdraws the number 2 under item 12 alone.
const Texts kNotWithdrawn = {L"b\\x", L"d\\x"};

std::wstring FilterPath() { return DataFilePath(L"zclearak.dat"); }

// One file lies behind each of the four rules, so any result names exactly which items and
// sub-items got through. The files are made anew on each call, which lets a test plant them again
// after a clean.
std::string PlantItems() {
  for (const wchar_t* path : {L"a\\x", L"b\\x", L"c\\x", L"d\\x"}) MakeFile(WorkPath(path));
  return RuleXml({{11, 1, Rules(Dir(L"a"))},
                  {12, 1, Rules(Dir(L"b"), 1) + Rules(Dir(L"c"), 2)},
                  {13, 1, Rules(Dir(L"d"), 2)}});
}

TEST_CASE("a scan leaves out what is withdrawn, also after a new start @win7 @chinese") {
  MakeSealedFile(FilterPath(), kFilter);
  TestEngine engine(PlantItems());
  CHECK(engine.Scan({11, 12, 13}) == kNotWithdrawn);
  // A withdrawn item still reports its end, with a count and size of zero. Item 12 counts one file
  // of its two, so what is withheld must not enter the totals either.
  CHECK(engine.host.LinesOf(kItemScanEnd) == Texts{L"1 11 0 0", L"1 12 1 4096", L"1 13 1 4096"});
  uint64_t bytes = 0;
  CHECK(engine->GetItemTrashSize(11, &bytes) == E_FAIL);

  engine->Uninitialize();
  REQUIRE(engine->Initialize() == S_OK);
  // The empty list adds no items: the scan goes by the three added before the restart, and the
  // filter must hold for them again.
  CHECK(engine.Scan({}) == kNotWithdrawn);
}

TEST_CASE("a scan before Initialize does not keep the filter from being read") {
  MakeSealedFile(FilterPath(), kFilter);
  // TestEngine starts its engine by itself, so this test installs the rules and creates the engine
  // by hand to get a scan in before Initialize.
  InstallRules(PlantItems());
  const Library library;
  const auto engine = library.Create<IZJunkSweepEngine>();
  // The refused scan must not leave the engine believing that it has already looked for the
  // filter. If it did, item 11 would have a size after the second scan.
  CHECK(engine->Scan() == E_FAIL);
  REQUIRE(engine->Initialize() == S_OK);
  engine->AddScanItem(11);
  CHECK(engine->Scan() == S_OK);
  uint64_t bytes = 0;
  CHECK(engine->GetItemTrashSize(11, &bytes) == E_FAIL);
  engine->Uninitialize();
}

TEST_CASE("a filter that arrives after the scan holds for the clean") {
  TestEngine engine(PlantItems());
  // No filter exists yet, so all four files are found, including a\x and c\x, which the clean must
  // then hold back.
  CHECK(engine.Scan({11, 12, 13}).size() == 4);
  MakeSealedFile(FilterPath(), kFilter);
  CHECK(engine.Clean({11, 12, 13}) == Texts{L"1 b\\x", L"1 d\\x"});
  CHECK(engine.host.LinesOf(kItemCleanEnd) == Texts{L"1 11 0 0", L"1 12 1 4096", L"1 13 1 4096"});
  // b\x went in the clean before, and a\x and c\x are still withheld, so a second clean has
  // nothing to report.
  CHECK(engine.Clean({11, 12}).empty());
  CHECK(ListTree(WorkPath()) == Texts{L"a", L"a\\x", L"b", L"c", L"c\\x", L"d"});
}

TEST_CASE("the filter holds on a full disk and while a scan holds its file") {
  MakeSealedFile(FilterPath(), kFilter);
  TestEngine engine(PlantItems());
  // Each subcase is a separate run of the whole test. The optionals stand outside the subcase
  // blocks so that the full disk or the lock lasts into the scan below.
  std::optional<FullDisk> full_disk;
  std::optional<BriefLock> scan;
  SUBCASE("full disk") { full_disk.emplace(engine.module()); }
  SUBCASE("a scan of the file") { scan.emplace(FilterPath(), 300); }
  CHECK(engine.Scan({11, 12, 13}) == kNotWithdrawn);
}

TEST_CASE("a filter that cannot be read keeps the one in use") {
  MakeSealedFile(FilterPath(), kFilter);
  TestEngine engine(PlantItems());
  CHECK(engine.Scan({11, 12, 13}) == kNotWithdrawn);
  engine->Uninitialize();
  // The lock is taken between the two starts and kept to the end of the test. The second start,
  // the scan and the clean thus have only the filter that the engine read the first time.
  const UniqueHandle held = LockAgainstAll(FilterPath());
  REQUIRE(engine->Initialize() == S_OK);
  CHECK(engine.Scan({11, 12, 13}) == kNotWithdrawn);
  CHECK(engine.Clean({11, 12, 13}) == Texts{L"1 b\\x", L"1 d\\x"});
}

TEST_CASE("a filter that is there but cannot be read withholds every item, and says so") {
  const Texts planted = {L"a", L"a\\x", L"b", L"b\\x", L"c", L"c\\x", L"d", L"d\\x"};
  // The first pass has a sound file that is locked, the second an unlocked file whose sealed bytes
  // are one short. In both the filter exists, which must not be taken for having none.
  for (const bool is_held : {true, false}) {
    CAPTURE(is_held);
    const std::string sealed = SealBytes(kFilter);
    MakeFile(FilterPath(), is_held ? sealed : sealed.substr(0, sealed.size() - 1));
    std::optional<UniqueHandle> held;
    // The handle closes at the end of the pass; otherwise the next pass could not write the file
    // again.
    if (is_held) held.emplace(LockAgainstAll(FilterPath()));
    TestEngine engine(PlantItems());
    // The interface is called directly here because the test needs the result code of Scan, which
    // the helper engine.Scan does not return.
    for (const uint32_t id : {11, 12, 13}) engine->AddScanItem(id);
    CHECK(engine->Scan() == kEngineFilterUnreadable);
    CHECK(engine.host.LinesOf(kEntryFound).empty());
    CHECK(engine.host.LinesOf(kItemScanEnd) == Texts{L"1 11 0 0", L"1 12 0 0", L"1 13 0 0"});
    for (const uint32_t id : {11, 12, 13}) engine->SelectCleanItem(id, RunningProgramPolicy::kSkip);
    CHECK(engine->Clean() == kEngineFilterUnreadable);
    CHECK(ListTree(WorkPath()) == planted);
  }

  // A filter that comes after the scan, and is held through the clean.
  DeleteFileW(FilterPath().c_str());
  TestEngine engine(PlantItems());
  CHECK(engine.Scan({11, 12, 13}).size() == 4);
  MakeSealedFile(FilterPath(), kFilter);
  {
    // The block limits the lock to this one clean, so that the clean after it can read the filter.
    const UniqueHandle held = LockAgainstAll(FilterPath());
    for (const uint32_t id : {11, 12, 13}) engine->SelectCleanItem(id, RunningProgramPolicy::kSkip);
    CHECK(engine->Clean() == kEngineFilterUnreadable);
    CHECK(engine.host.LinesOf(kEntryCleaned).empty());
  }
  // No new scan comes before this, so the refused clean must have kept what the scan found.
  CHECK(engine.Clean({11, 12, 13}) == Texts{L"1 b\\x", L"1 d\\x"});
}

TEST_CASE("the filter is read in each form in which the system reads an INI file") {
  const std::string lines = kFilter;
  // Leaves out each \r and puts the given end in place of each \n, so "count=1\r\n" becomes
  // "count=1\r" or "count=1\n".
  const auto line_ends = [&](std::string_view end) {
    std::string text;
    for (const char c : lines) {
      if (c == '\n') {
        text += end;
      } else if (c != '\r') {
        text += c;
      }
    }
    return text;
  };
  std::string utf16 = "\xFF\xFE";
  // Each character is followed by a zero byte, which makes UTF-16 in little-endian order as long
  // as kFilter is plain ASCII. The braces matter: appended as a C string, the zero would be lost.
  for (const char c : lines) utf16 += {c, '\0'};
  const std::string forms[] = {
      utf16,
      "\xEF\xBB\xBF" + lines,
      line_ends("\r"),
      line_ends("\n"),
      "[ softs ]\r\ncount = 1\r\n 1 = 11 \r\n[  rules ]\r\n count=1\r\n1=12,2\r\n",
  };
  for (size_t i = 0; i < std::size(forms); ++i) {
    CAPTURE(i);
    const std::wstring plain = MakeFile(HostPath(L"form" + std::to_wstring(i) + L".ini"), forms[i]);
    // The plain file is read first, to prove that the form itself yields both entries. A scan that
    // fails after this points to how the engine reads the sealed file.
    REQUIRE(ReadIniText(plain, L"softs", L"1") == L"11");
    REQUIRE(ReadIniText(plain, L"rules", L"1") == L"12,2");
    MakeSealedFile(FilterPath(), forms[i]);
    TestEngine engine(PlantItems());
    CHECK(engine.Scan({11, 12, 13}) == kNotWithdrawn);
  }
}

TEST_CASE("each start fetches the filter, and a failure keeps the old one @winxp @win7 @win8") {
  InstallFromStock(L"zvbwdet2.dll");
  const DownloadServer server(SealBytes(kFilter), L"y");
  TestEngine engine(PlantItems());
  // Uninitialize waits for the download in hand, so the number of tries is settled when it is
  // checked.
  engine->Uninitialize();
  REQUIRE(DownloadServer::Tries().size() == 1);
  // The download is written to the filter's path with _t added, not over the filter in use.
  CHECK(DownloadServer::Tries()[0].ends_with(
      L"/ravo/tools/ravotools/zclearak.dat 0 5000 4294967295 " + FilterPath() + L"_t"));

  REQUIRE(engine->Initialize() == S_OK);
  // The count runs over both starts: one try from the first and three more from the second.
  server.AwaitTries(1 + 3);
  engine->Uninitialize();
  REQUIRE(engine->Initialize() == S_OK);
  CHECK(engine.Scan({11, 12, 13}) == kNotWithdrawn);
}

TEST_CASE("the end of the engine waits for the try in hand") {
  InstallFromStock(L"zvbwdet2.dll");
  const Library library;
  // An engine can end by Uninitialize or by the release of its last reference, and both must wait
  // for the download.
  for (const bool uninitializes : {true, false}) {
    DownloadServer server("", L"n");
    server.HoldUntilJoined(library.module());
    auto engine = library.Create<IZJunkSweepEngine>();
    // The download starts even without a rule database.
    CHECK(engine->Initialize() == kEngineConfigFailed);
    server.AwaitTries(1);
    if (uninitializes) {
      engine->Uninitialize();
    } else {
      engine.reset();
    }
    CHECK(DownloadServer::AreAllOver());
    // A try that brings nothing must leave no file behind, not even one under the temporary name.
    CHECK(ListTree(HostPath(L"data")).empty());
  }
  // One try for each pass: the engine must not begin another while it is ending.
  CHECK(DownloadServer::Tries().size() == 2);
}

TEST_CASE("the filter lies beside the library, wherever the host is") {
  const std::wstring moved = MakeFolder(WorkPath(L"elsewhere")) + L"\\ZJunkSweep.dll";
  REQUIRE(CopyFileW(HostPath(L"ZJunkSweep.dll").c_str(), moved.c_str(), TRUE));
  MakeFolder(WorkPath(L"elsewhere\\data"));
  InstallFromStock(L"zvbwdet2.dll");
  const DownloadServer server("fetched", L"y");
  const Library library(moved);
  // The engine is a temporary, released at the end of this statement. Its release waits for the
  // download, so the file can be read on the next line.
  library.Create<IZJunkSweepEngine>()->Initialize();
  CHECK(ReadBytes(WorkPath(L"elsewhere\\data\\zclearak.dat")) == "fetched");
}

}  // namespace
}  // namespace zjunksweep

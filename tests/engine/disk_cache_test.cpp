// How the files of the enumeration cache reach a scan and a clean.
#include <optional>
#include <string>

#include "core/files/file_status.h"
#include "core/files/ini_file.h"
#include "core/platform/host_paths.h"
#include "core/text/numbers.h"
#include "support/disk_enum_files.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/registry.h"
#include "support/stock.h"
#include "support/system_links.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kFullDiskTable[] = L"ravo_clear_fulldiskscan";

// The items 11, 21 and 31 lie in three categories. Each has one cached file of 2000 bytes, and the
// last has a second sub-item with a rule that finds a file by itself.
struct CachedItems {
  CachedItems() {
    InstallFileTypeModule();
    InstallFromStock(L"zinfoc.dll");
    WriteEnumRules(EnumRuleItem(1, "<pattern id='1' mode='*'/>", 11, "0") +
                   EnumRuleItem(1, "<pattern id='2' mode='*'/>", 21, "0") +
                   EnumRuleItem(1, "<pattern id='3' mode='*'/>", 31, "9;4") +
                   EnumRuleItem(2, "<pattern id='3' mode='*'/>", 31, "5"));
    WriteEnumCache(Cached(L"far\\11", 1) + Cached(L"far\\21", 2) + Cached(L"far\\31", 3) +
                       Cached(L"own\\walked", 3, 2) + Cached(L"other\\31", 3, 2),
                   3);
  }

  static std::string Cached(const wchar_t* path, uint32_t rule_id, int kind = 1) {
    return EnumCacheItem(MakeFile(WorkPath(path)), rule_id, kind, 2000);
  }

  const SuiteKey suite;
  const std::string rules = RuleXml({
      {11, 1, Rules(Dir(L"none"))},
      {21, 2, Rules(Dir(L"none"))},
      {31, 3, Rules(Dir(L"none"), 4, 2) + Rules(Dir(L"own"), 5, 3)},
  });
};

TEST_CASE_FIXTURE(CachedItems, "cached files follow their sub-item's own hits, and are cleaned") {
  TestEngine engine(rules);
  engine->Uninitialize();
  engine->Initialize();
  engine.Scan({31});
  CHECK(engine.host.lines == Texts{L"1", L"3 1", L"4 1 0 0", L"3 2", L"4 2 0 0", L"3 3",
                                   L"5 3 31 Item 31", L"8 31 4 2", L"7 far\\31", L"8 31 5 3",
                                   L"7 own\\walked", L"7 other\\31", L"6 3 31 3 8096", L"100%",
                                   L"4 3 3 8096", L"2", L"100%"});
  const EntryFoundMessage& found = engine.host.found.at(0).message;
  CHECK(std::vector{found.kept, found.rule_id, found.sub_id, found.is_folder} ==
        std::vector<uint32_t>{1, 4, 2, 0});

  engine->ExcludeSubItem(31, 4);
  CHECK(engine.Clean({31}) == Texts{L"1 other\\31", L"1 own\\walked"});
  CHECK(ListTree(WorkPath()) ==
        Texts{L"far", L"far\\11", L"far\\21", L"far\\31", L"other", L"own"});
  CHECK(engine.Scan({31}) == Texts{L"far\\31"});
}

TEST_CASE("a file that a walk has found is not taken again from the cache") {
  InstallFileTypeModule();
  // The cache has the file for rules 4 and 5, and rule 5 also walks to it.
  WriteEnumRules(EnumRuleItem(1, "<pattern id='3' mode='*'/>", 31, "4") +
                 EnumRuleItem(2, "<pattern id='3' mode='*'/>", 31, "5"));
  const std::wstring path = MakeFile(WorkPath(L"own\\both"));
  WriteEnumCache(EnumCacheItem(path, 3, 1, 2000) + EnumCacheItem(path, 3, 2, 2000), 3);
  // The cache is matched after the second category.
  TestEngine engine(RuleXml({{11, 1, Rules(Dir(L"none"))},
                             {21, 2, Rules(Dir(L"none"))},
                             {31, 3, Rules(Dir(L"none"), 4, 2) + Rules(Dir(L"own"), 5, 3)}}));
  // One entry, as for any file that two rules name.
  CHECK(engine.Scan({11, 21, 31}) == Texts{L"own\\both"});
  CHECK(engine.host.LinesOf(TrashEngineMessageType::kItemScanEnd) ==
        Texts{L"1 11 0 0", L"2 21 0 0", L"3 31 1 2000"});
}

TEST_CASE("a cached file that its rule's size and age no longer pass at the clean stays") {
  InstallFileTypeModule();
  WriteEnumRules(EnumRuleItem(1,
                              "<pattern id='1' mode='*' sizelimit='0;8192'/>"
                              "<pattern id='2' mode='*' filetimelimit='60'/>",
                              31, "4"));
  std::string cached;
  for (const wchar_t* name : {L"far\\small", L"far\\grown"})
    cached += EnumCacheItem(MakeFile(WorkPath(name), std::string(1000, 'x')), 1);
  for (const wchar_t* name : {L"far\\old", L"far\\rewritten"}) {
    SetAgeInMinutes(MakeFile(WorkPath(name)), 600);
    cached += EnumCacheItem(WorkPath(name), 2);
  }
  WriteEnumCache(cached);
  // The cache is matched after the second category.
  TestEngine engine({{11, 1, Rules(Dir(L"none"))},
                     {21, 2, Rules(Dir(L"none"))},
                     {31, 3, Rules(Dir(L"none"), 4, 2)}});
  CHECK(engine.Scan({31}) == Texts{L"far\\grown", L"far\\old", L"far\\rewritten", L"far\\small"});
  MakeFile(WorkPath(L"far\\grown"), std::string(20000, 'x'));
  SetAgeInMinutes(WorkPath(L"far\\rewritten"), 0);
  CHECK(engine.Clean({31}) ==
        Texts{L"0 far\\grown", L"0 far\\rewritten", L"1 far\\old", L"1 far\\small"});
  CHECK(engine.host.LinesOf(TrashEngineMessageType::kItemCleanEnd) == Texts{L"3 31 2 8192"});
  CHECK(ListTree(WorkPath()) == Texts{L"far", L"far\\grown", L"far\\rewritten"});
}

TEST_CASE_FIXTURE(CachedItems, "the cache is matched after the second category, if it is in use") {
  TestEngine engine(rules);
  engine->SetUseDiskCache(0);
  CHECK(engine.Scan({11, 21, 31}) == Texts{L"own\\walked"});
  engine->SetUseDiskCache(1);
  CHECK(engine.Scan({}) == Texts{L"far\\31", L"other\\31", L"own\\walked"});
  CHECK(engine.Scan({}) == Texts{L"far\\11", L"far\\21", L"far\\31", L"other\\31", L"own\\walked"});
  engine->SetUseDiskCache(0);
  CHECK(engine.Scan({}) == Texts{L"own\\walked"});
}

TEST_CASE_FIXTURE(CachedItems, "the false-alarm filter withdraws a kind, a rule or a sub-item") {
  const std::pair<const char*, Texts> cases[] = {
      {"[fullscan_types]\r\ncount=1\r\n1=1", {L"other\\31", L"own\\walked"}},
      {"[fullscan_subids]\r\ncount=1\r\n1=2,3", {L"far\\31", L"own\\walked"}},
      {"[rules]\r\ncount=1\r\n1=31,5", {L"far\\31"}},
  };
  for (const auto& [filter, found] : cases) {
    MakeSealedFile(DataFilePath(L"zclearak.dat"), filter);
    CHECK(TestEngine(rules).Scan({31}) == found);
  }
}

TEST_CASE_FIXTURE(CachedItems,
                  "a cached file is not found behind a user's link, nor deleted behind any") {
  const std::wstring document = MakeFile(WorkPath(L"documents\\letter"));
  WriteEnumCache(
      EnumCacheItem(MakeFolderLink(WorkPath(L"link"), WorkPath(L"documents")) + L"\\letter", 3));
  CHECK(TestEngine(rules).Scan({31}) == Texts{L"own\\walked"});
  TestEngine engine(rules);
  const SystemOwnedLinks system_links(engine.module());
  engine.Scan({31});
  CHECK(engine.Clean({31}) == Texts{L"0 link\\letter", L"1 own\\walked"});
  CHECK(PathExists(document));
}

TEST_CASE("a cached file is offered only where its rule still names it, on its own volume") {
  InstallFileTypeModule();
  const OtherUserProfile other_user(WorkPath(L"Profiles\\other"));
  WriteEnumRules(EnumRuleItem(1, "<pattern id='3' mode='*.tmp'/>", 31, "4"));
  const auto cached = [](const wchar_t* path, std::optional<uint32_t> volume = std::nullopt) {
    return EnumCacheItem(MakeFile(WorkPath(path)), 3, 1, 2000, volume);
  };
  const uint32_t other_volume = VolumeSerialOf(L"C:\\") + 1;
  std::string unmarked = cached(L"own\\unmarked.tmp");
  unmarked.erase(unmarked.find(" volume="), 18);
  WriteEnumCache(cached(L"own\\a.tmp") + cached(L"docs\\thesis.doc") +
                     cached(L"own\\elsewhere.tmp", other_volume) + unmarked +
                     cached(L"Profiles\\other\\Temp\\secret.tmp"),
                 3);
  // The cache is matched after the second category.
  TestEngine engine(RuleXml({{11, 1, Rules(Dir(L"none"))},
                             {21, 2, Rules(Dir(L"none"))},
                             {31, 3, Rules(Dir(L"none"), 4, 2)}}));
  CHECK(engine.Scan({11, 21, 31}) == Texts{L"own\\a.tmp", L"own\\unmarked.tmp"});
  CHECK(engine.Clean({31}) == Texts{L"1 own\\a.tmp", L"1 own\\unmarked.tmp"});
  CHECK(ListTree(WorkPath(L"own")) == Texts{L"elsewhere.tmp"});
  CHECK(PathExists(WorkPath(L"docs\\thesis.doc")));
}

TestEngine* engine_to_stop = nullptr;

BOOL WINAPI StopAtThirdRecord(const wchar_t* path, GET_FILEEX_INFO_LEVELS level, void* data) {
  if (path == WorkPath(L"far\\31")) (*engine_to_stop)->Stop();
  return GetFileAttributesExW(path, level, data);
}

TEST_CASE_FIXTURE(CachedItems, "a stop ends the match after the record in hand") {
  TestEngine engine(rules);
  engine_to_stop = &engine;
  const ImportHook hook(engine.module(), "GetFileAttributesExW", StopAtThirdRecord);
  engine.Scan({});
  CHECK(engine.Scan({31}) == Texts{L"far\\31", L"own\\walked"});
}

TEST_CASE_FIXTURE(CachedItems, "an engine reports the cache's share of its first scan with it") {
  TestEngine engine(rules);
  engine->SetUseDiskCache(0);
  engine.Scan({31});
  CHECK(SentReports(kFullDiskTable).empty());
  engine->SetUseDiskCache(1);
  engine.Scan({});
  engine.Scan({});
  const Texts reports = SentReports(kFullDiskTable);
  REQUIRE(reports.size() == 1);
  constexpr std::wstring_view kStart =
      L"table=ravo_clear_fulldiskscan allsize=7 fulldisksize=3 intervaltime=";
  CHECK(reports[0].starts_with(kStart));
  CHECK(ParseInt64(reports[0].substr(kStart.size())) / 3600 == 3 * 24);
  CHECK(reports[0].ends_with(L" clearsize=0 ver=4 newuser=1"));

  // An empty cache is not worth a report, but a missing one is.
  WriteEnumCache("");
  TestEngine(rules).Scan({31});
  DeleteFileW(DataFilePath(L"zdecache.dat").c_str());
  WriteIniText(HostPath(L"ztrashud.dat"), L"common", L"LastScanTime", L"5");
  TestEngine(rules).Scan({31});
  CHECK(SentReports(kFullDiskTable) ==
        Texts{reports[0],
              L"table=ravo_clear_fulldiskscan allsize=4 fulldisksize=0 intervaltime=0 "
              L"clearsize=0 ver=4 newuser=0"});
}

}  // namespace
}  // namespace zjunksweep

#include "EnumDisk/cache_reports.h"
#include "EnumDisk/cache_scanner.h"
#include "core/files/size_on_disk.h"
#include "core/platform/clock.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "core/platform/wow64.h"
#include "core/text/strings.h"
#include "support/disk_enum_files.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/library.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kSysopt[] = L"Antivirus\\sysopt";
constexpr wchar_t kSampled[] = L"fullscan_report_info";

// Item 5 has the sub-items 7 and 9. Takes every file but "refused", and stops at "stop".
struct Cache : ISoftConfigInfoMgr, IEnumSoftDiskCacheCallBack {
  Cache() {
    InstallFileTypeModule();
    WriteEnumRules(
        EnumRuleItem(1,
                     "<pattern id='1' mode='*' sizelimit='0;100000'/><pattern id='30' mode='*.30'/>"
                     "<pattern id='99' mode='*.99'/>",
                     5, "5;7;9") +
        EnumRuleItem(2, "<pattern id='1' mode='*'/>", 5, "8") +
        EnumRuleItem(2, "<pattern id='2' mode='*'/>", 6, "7"));
  }

  std::set<uint32_t> GetSubIds(uint32_t soft_id) const override {
    return soft_id == 5 ? std::set<uint32_t>{7, 9} : std::set<uint32_t>{};
  }

  Answer OnSoftFile(const std::wstring& path) override {
    return {.take = !path.ends_with(L"refused"), .go_on = !path.ends_with(L"stop")};
  }

  void OnSoftFileEx(const std::wstring& path, uint32_t sub_id, uint64_t size,
                    const FileLimits&) override {
    CHECK(sub_id == 7);
    taken.push_back(Concat(path, L" ", std::to_wstring(size)));
  }

  Texts Take() {
    taken.clear();
    scanner.EnumSoftFiles(5, 7, *this);
    return taken;
  }

  const SuiteKey suite;
  ZJunkSweepFalseAlarmKiller filter;
  ZDiskEnumCacheScanner scanner{*this, filter};
  Texts taken;
};

TEST_CASE_FIXTURE(Cache, "a cached file is filed once, if it exists, passes and has a sub-item") {
  const std::wstring sound = MakeFile(L"D:\\缓存"), other = MakeFile(L"D:\\other");
  SetCurrentDirectoryW(L"D:\\");
  WriteEnumCache(EnumCacheItem(sound, 1, 1, 12) + EnumCacheItem(other, 1, 1, 100'001) +
                     EnumCacheItem(other, 2) + EnumCacheItem(other, 1, 3) +
                     EnumCacheItem(other, 1, 2) + EnumCacheItem(other, 2, 2) +
                     EnumCacheItem(other, 99) + EnumCacheItem(L"D:\\missing", 1) +
                     EnumCacheItem(MakeFolder(L"D:\\folder"), 1) + EnumCacheItem(L"other", 1) +
                     EnumCacheItem(L"D:other", 1) + EnumCacheItem(L"\\other", 1),
                 3);
  CHECK(scanner.Init());
  CHECK(scanner.Init());
  CHECK(scanner.Scan());
  CHECK_FALSE(scanner.Scan());
  CHECK(Take() == Texts{sound + L" 12"});
  CHECK(scanner.GetCachedSubIds(5) == std::set<uint32_t>{7});
  CHECK(scanner.GetCachedSubIds(6).empty());
}

TEST_CASE_FIXTURE(Cache, "a fresh cache's files are measured, offered in order and lost for good") {
  std::string items;
  for (const wchar_t* name : {L"a", L"refused", L"lost", L"stop", L"z"}) {
    items += EnumCacheItem(MakeFile(WorkPath(name)), 1, 1, 100'001);
  }
  WriteEnumCache(items, 1);
  scanner.Init();
  scanner.Scan();
  const std::wstring size = L" " + std::to_wstring(GetSizeOnDisk(1, WorkPath()));
  DeleteFileW(WorkPath(L"lost").c_str());
  CHECK(Take() == Texts{WorkPath(L"a") + size});

  MakeFile(WorkPath(L"lost"));
  DeleteFileW(WorkPath(L"stop").c_str());
  CHECK(Take() == Texts{WorkPath(L"a") + size, WorkPath(L"z") + size});
}

TEST_CASE_FIXTURE(Cache, "without a sound cache, rules and the module there are no cached files") {
  const std::string item = EnumCacheItem(MakeFile(WorkPath(L"a")), 1);
  WriteEnumCache(item);
  SUBCASE("no cache") { DeleteFileW(DataFilePath(L"zdecache.dat").c_str()); }
  SUBCASE("no time") {
    MakeContainer(DataFilePath(L"zdecache.dat"), "<cache>" + item + "</cache>");
  }
  SUBCASE("no rules") { WriteEnumRules(""); }
  SUBCASE("no module") { SetEnvironmentVariableW(L"ZUPCORE_REFUSE", L"1"); }
  CHECK_FALSE(scanner.Init());
  CHECK(scanner.Scan());
  CHECK(Take().empty());
}

TEST_CASE_FIXTURE(Cache, "a sampled machine reports single files during one match @winxp @win7") {
  InstallFromStock(L"zinfoc.dll");
  suite.Set(kSysopt, kSampled, DwordValue(1));
  WriteEnumCache(EnumCacheItem(MakeFile(L"D:\\a.99", "A"), 99, 1, 3000) +
                     EnumCacheItem(MakeFile(L"D:\\b.30", "z"), 30) +
                     EnumCacheItem(MakeFile(L"D:\\c"), 1),
                 3);
  ZDiskEnumCacheScanner later(*this, filter);
  for (ZDiskEnumCacheScanner* each : {&scanner, &later}) {
    each->Init();
    each->Scan();
  }
  const bool is_xp = HostPath(L"winxp.exe") == GetModulePath(nullptr);
  // 64-bit XP has the version of Server 2003.
  const std::wstring system = Concat(L"systemtype=",
                                     !is_xp      ? L"WIN7"
                                     : IsWow64() ? L""
                                                 : L"XP",
                                     IsWow64() ? L"_X64" : L"_X86");
  const std::wstring end = L" ver=2 table=ravo_clear_deepcleanfile";
  CHECK(
      SentReports(L"ravo_clear_deepcleanfile") ==
      Texts{
          system + L" hitrule=*.99 filetype=0x00000041 filename=a.99 fileurl=D:\\a.99 filesize=2" +
              end,
          system + L" hitrule=*.30 filetype=0x0000007a filename=b.30 fileurl=D:\\b.30 filesize=0" +
              end,
      });
  CHECK(suite.Get(kSysopt, kSampled) == DwordValue(0));
  CHECK(Take() == Texts{L"D:\\b.30 1", L"D:\\c 1"});
}

void WINAPI TickOneSecond(FILETIME* now) {
  static int64_t seconds = 1'400'000'000;
  *now = SecondsToFileTime(++seconds);
}

TEST_CASE("eleven machines in a hundred are sampled, and only those remember it") {
  const ImportHook clock(nullptr, "GetSystemTimeAsFileTime", TickOneSecond);
  int sampled = 0;
  for (int machine = 0; machine < 100; ++machine) {
    const SuiteKey suite;
    const bool is_sampled = DecideFullScanReport();
    CHECK(suite.Get(kSysopt, kSampled).has_value() == is_sampled);
    sampled += is_sampled;
  }
  CHECK(sampled == 11);
}

}  // namespace
}  // namespace zjunksweep

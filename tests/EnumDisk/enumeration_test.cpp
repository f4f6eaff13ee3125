#include "core/platform/win32.h"

#include <winioctl.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "EnumDisk/disk_enum_host.h"
#include "core/files/size_on_disk.h"
#include "core/threads/event.h"
#include "support/disk_enum_files.h"
#include "support/files.h"
#include "support/registry.h"

namespace zjunksweep {
namespace {

constexpr DWORD kFolder = FILE_ATTRIBUTE_DIRECTORY;
const Texts kEmptyScan = {L"1", L"2 count=0 bytes=0"};

std::wstring Bytes(uint64_t clusters) {
  return L" bytes=" + std::to_wstring(clusters * GetClusterSize(L"D:\\").value());
}

// An initialised engine whose one rule takes "*.tmp".
struct TmpScan {
  TmpScan() {
    WriteEnumRules(EnumRuleItem(1, "<pattern id='1' mode='*.tmp'/>"));
    host.engine->Init();
  }

  ~TmpScan() { DeleteFileW(L"C:\\a.tmp"); }

  // Enough for several answers, all of one empty file.
  void AddHits(wchar_t drive) {
    MakeFile(Concat(std::wstring_view(&drive, 1), L":\\a.tmp"), "");
    for (int i = 0; i < kHitCount; ++i) {
      host.volumes[drive].Add({MakeReference(100 + i), kRootReference, L"a.tmp"});
    }
  }

  static constexpr int kHitCount = 200;
  DiskEnumHost host;
};

TEST_CASE(
    "a scan reports each drive's hits by kind, and counts those that it rejects @winxp @win7") {
  const SuiteKey suite;
  suite.SetLogLevel(0);
  WriteEnumRules(EnumRuleItem(1, "<pattern id='7' mode='*.tmp' filtername='keep*'/>") +
                 EnumRuleItem(2, "<pattern id='8' rulestyle='1' mode='\\.(log|tmp)$'/>"));
  MakeFile(L"D:\\a\\缓存\\c.tmp\\deep.tmp");
  MakeFile(L"D:\\a\\keep.tmp");
  MakeFile(L"D:\\root.log", std::string(GetClusterSize(L"D:\\").value() + 1, 'x'));
  for (int i = 0; i < 150; ++i) MakeFile(L"D:\\a\\other" + std::to_wstring(i));
  const UniqueHandle lock = LockAgainstAll(MakeFile(L"D:\\z\\locked.tmp"));

  DiskEnumHost host;
  host.volumes[L'D'].AddRealTree();
  int reads = 0;
  host.volumes[L'D'].on_read = [&] { ++reads; };
  CHECK(host.engine->Init() == S_OK);
  CHECK(host.Scan() == Texts{
                           L"1",
                           L"3 C:\\",
                           L"4 C:\\ count=0 bytes=0",
                           L"3 D:\\",
                           L"5 D:\\ kind=1",
                           L"7 D:\\z\\locked.tmp kind=1 rule=7 style=0 bytes=0",
                           L"7 D:\\a\\缓存\\c.tmp\\deep.tmp kind=1 rule=7 style=0" + Bytes(1),
                           L"6 D:\\ kind=1 count=3" + Bytes(2),
                           L"5 D:\\ kind=2",
                           L"7 D:\\root.log kind=2 rule=8 style=1" + Bytes(2),
                           L"6 D:\\ kind=2 count=1" + Bytes(2),
                           L"4 D:\\ count=4" + Bytes(4),
                           L"2 count=4" + Bytes(4),
                       });
  CHECK(reads > 3);
  CHECK(WasLogged(L"DeviceIoControl FSCTL_QUERY_USN_JOURNAL failed. Error number: 50"));
  CHECK(WasLogged(L"4 dirs and 154 files scanned, time elapsed: "));
  CHECK(WasLogged(L">>>>>D:\\z\\locked.tmp[Size:0]("));
}

TEST_CASE_FIXTURE(TmpScan, "a hit is reported only under a path that is sure to name it") {
  const uint64_t folder = MakeReference(30, 2);
  const VolumeRecord records[] = {
      {MakeReference(3), kRootReference, L"$Volume.tmp"},
      {kRootReference, kRootReference, L".", kFolder},
      {MakeReference(11), kRootReference, L"$Extend", kFolder},
      {MakeReference(24), MakeReference(11), L"metadata.tmp"},
      {folder, kRootReference, L"folder", kFolder},
      {MakeReference(31), MakeReference(999), L"orphan", kFolder},
      {MakeReference(32), MakeReference(33), L"cycle", kFolder},
      {MakeReference(33), MakeReference(32), L"", kFolder},
      {MakeReference(34), kRootReference, L"folder.", kFolder},
      {MakeReference(35), kRootReference, L"a\\b", kFolder},
      {MakeReference(40), MakeReference(5, 9), L"$root.tmp"},
      {MakeReference(41), folder, L"sound.tmp"},
      {MakeReference(42), MakeReference(30, 1), L"stale.tmp"},
      {MakeReference(43), MakeReference(0x1'0000'0005), L"not the root.tmp"},
      {MakeReference(44), MakeReference(31), L"below orphan.tmp"},
      {MakeReference(45), MakeReference(32), L"in cycle.tmp"},
      {MakeReference(46), MakeReference(34), L"trimmed.tmp"},
      {MakeReference(47), MakeReference(35), L"split.tmp"},
      {MakeReference(48), folder, std::wstring(L"letter.doc\0.tmp", 15)},
  };
  for (const VolumeRecord& record : records) host.volumes[L'D'].Add(record);
  MakeFile(L"D:\\$root.tmp", "");
  MakeFile(L"D:\\folder\\sound.tmp", "");
  CHECK(host.ScanPaths() == Texts{L"D:\\$root.tmp", L"D:\\folder\\sound.tmp"});
  CHECK(host.messages.back() == L"2 count=10 bytes=0");
}

TEST_CASE_FIXTURE(TmpScan, "a hit is reported by its file's latest name, where it may be junk") {
  const OtherUserProfile other_user(L"D:\\Profiles\\other");
  for (const wchar_t* file : {L"D:\\own\\a.tmp", L"D:\\Profiles\\other\\Temp\\secret.tmp",
                              L"D:\\linked\\b.tmp", L"D:\\gone.tmp"}) {
    MakeFile(file);
  }
  TestVolume& volume = host.volumes[L'D'];
  volume.AddRealTree();
  DeleteFileW(L"D:\\gone.tmp");
  REQUIRE(MoveFileW(L"D:\\linked", L"D:\\moved"));
  MakeFolderLink(L"D:\\linked", L"D:\\moved");
  MakeFile(L"D:\\renamed.tmp");
  MakeFile(L"D:\\named.tmp");
  const VolumeRecord records[] = {
      {MakeReference(2'000'001), kRootReference, L"renamed.tmp"},
      {MakeReference(2'000'001), kRootReference, L"renamed.doc"},
      {MakeReference(2'000'002), kRootReference, L"named.doc"},
      {MakeReference(2'000'002), kRootReference, L"named.tmp"},
      {MakeReference(2'000'003), kRootReference, L"*.tmp"},
      {MakeReference(2'000'004), kRootReference, L"n?med.tmp"},
  };
  for (const VolumeRecord& record : records) volume.Add(record);
  Texts found = host.ScanPaths();
  std::ranges::sort(found);
  CHECK(found == Texts{L"D:\\named.tmp", L"D:\\own\\a.tmp"});
}

TEST_CASE("a user's variable in an include path names no place that all users share") {
  MakeFile(L"D:\\a.tmp");
  MakeFile(L"D:\\own\\a.tmp");
  for (const auto& [value, found] : {std::pair{L"D:\\", Texts{}},
                                     {L"D:\\own\\..", Texts{}},
                                     {L"D:\\own", Texts{L"D:\\own\\a.tmp"}}}) {
    CAPTURE(value);
    SetEnvironmentVariableW(L"ZJSMYDIR", value);
    WriteEnumRules(
        EnumRuleItem(1, "<pattern id='1' mode='a.tmp' includepath='%ZJSMYDIR%\\a.tmp'/>"));
    DiskEnumHost host;
    host.volumes[L'D'].AddRealTree();
    host.engine->Init();
    CHECK(host.ScanPaths() == found);
  }
}

TEST_CASE_FIXTURE(TmpScan, "an answer that does not move on ends the drive's enumeration") {
  AddHits(L'D');
  TestVolume& volume = host.volumes[L'D'];
  volume.is_stuck = true;
  int reads = 0;
  volume.on_read = [&] {
    if (++reads == 50) host.engine->Stop();
  };
  CHECK(host.ScanPaths() == Texts(56, L"D:\\a.tmp"));
  CHECK(reads == 2);
  CHECK(WasLogged(L"DeviceIoControl FSCTL_ENUM_USN_DATA failed. Error number: 13"));
}

TEST_CASE_FIXTURE(TmpScan, "a journal is made where there is none, and a refusal costs one drive") {
  AddHits(L'C');
  AddHits(L'D');
  TestVolume& volume = host.volumes[L'C'];
  volume.has_journal = false;
  volume.errors[FSCTL_CREATE_USN_JOURNAL] = ERROR_WRITE_PROTECT;
  CHECK(host.ScanPaths() == Texts(kHitCount, L"D:\\a.tmp"));
  CHECK(WasLogged(L"DeviceIoControl FSCTL_CREATE_USN_JOURNAL failed. Error number: 19"));

  volume.errors = {{FSCTL_QUERY_USN_JOURNAL, ERROR_ACCESS_DENIED}};
  CHECK(host.ScanPaths().size() == kHitCount);
  CHECK_FALSE(volume.has_journal);

  volume.errors.clear();
  CHECK(host.ScanPaths().size() == 2 * kHitCount);

  // What was read before a request failed is still reported.
  int reads = 0;
  volume.on_read = [&] {
    if (++reads == 2) volume.errors[FSCTL_ENUM_USN_DATA] = ERROR_CRC;
  };
  CHECK(std::ranges::count(host.ScanPaths(), L"C:\\a.tmp") == 56);
}

BOOL WINAPI CallDriveCFat(const wchar_t* root, wchar_t*, DWORD, DWORD*, DWORD*, DWORD*,
                          wchar_t* file_system, DWORD size) {
  return lstrcpynW(file_system, root[0] == L'C' ? L"FAT32" : L"NTFS", size) != nullptr;
}

TEST_CASE_FIXTURE(TmpScan, "a drive that is not NTFS is not listed") {
  const ImportHook hook(host.library.module(), "GetVolumeInformationW", CallDriveCFat);
  CHECK(host.Scan() == Texts{L"1", L"3 D:\\", L"4 D:\\ count=0 bytes=0", L"2 count=0 bytes=0"});
}

bool fail_next_allocation = false;

void* AllocateOrFail(size_t size) {
  return std::exchange(fail_next_allocation, false) ? nullptr : std::malloc(size);
}

TEST_CASE_FIXTURE(TmpScan, "running out of memory costs one drive") {
  AddHits(L'C');
  AddHits(L'D');
  const ImportHook hook(host.library.module(), "malloc", AllocateOrFail);
  host.volumes[L'C'].on_read = [] { fail_next_allocation = true; };
  CHECK(host.ScanPaths() == Texts(kHitCount, L"D:\\a.tmp"));
  CHECK(host.messages.at(2) == L"4 C:\\ count=0 bytes=0");
  CHECK(WasLogged(L"[Error] Out of memory!!!"));
}

TEST_CASE_FIXTURE(TmpScan, "a stop ends the running scan or else the next, and no more") {
  AddHits(L'C');
  host.engine->Stop();
  CHECK(host.Scan() == kEmptyScan);

  host.on_message = [&](DiskEnumMessageType type) {
    if (type == DiskEnumMessageType::kFileFound) host.engine->Stop();
  };
  CHECK(host.Scan() == Texts{L"1", L"3 C:\\", L"5 C:\\ kind=1",
                             L"7 C:\\a.tmp kind=1 rule=1 style=0 bytes=0",
                             L"6 C:\\ kind=1 count=200 bytes=0", L"5 C:\\ kind=2",
                             L"6 C:\\ kind=2 count=0 bytes=0", L"4 C:\\ count=200 bytes=0",
                             L"2 count=200 bytes=0"});

  host.on_message = [](DiskEnumMessageType) {};
  CHECK(host.ScanPaths().size() == kHitCount);
}

// Makes the three minutes of a watchdog pass when the test says so.
class WatchdogClock {
 public:
  explicit WatchdogClock(const Library& library)
      : hook_(library.module(), "WaitForSingleObject", Wait) {}

  // Returns when the watchdog has done its work.
  static void RunOut() {
    REQUIRE(waiting_.Wait(kPatience));
    time_is_up_.Set();
    WaitForSingleObject(watchdog_.get(), kPatience);
  }

 private:
  static constexpr DWORD kPatience = 30'000;

  static DWORD WINAPI Wait(HANDLE object, DWORD milliseconds) {
    if (milliseconds != 180'000) return WaitForSingleObject(object, milliseconds);
    watchdog_ = UniqueHandle(OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId()));
    waiting_.Set();
    time_is_up_.Wait(kPatience);
    return WaitForSingleObject(object, 0);
  }

  static inline const ZEvent waiting_{ZEvent::Kind::kAutoReset};
  static inline const ZEvent time_is_up_{ZEvent::Kind::kAutoReset};
  static inline UniqueHandle watchdog_;
  ImportHook hook_;
};

TEST_CASE_FIXTURE(TmpScan, "the watchdog ends a long scan after the drive in hand, and no other") {
  AddHits(L'C');
  int reads = 0;
  host.volumes[L'C'].on_read = [&] {
    if (++reads == 2) WatchdogClock::RunOut();
  };
  {
    const WatchdogClock clock(host.library);
    CHECK(host.Scan() == Texts{L"1", L"3 C:\\", L"5 C:\\ kind=1", L"6 C:\\ kind=1 count=56 bytes=0",
                               L"5 C:\\ kind=2", L"6 C:\\ kind=2 count=0 bytes=0",
                               L"4 C:\\ count=56 bytes=0", L"2 count=56 bytes=0"});
  }
  CHECK(reads == 2);
  CHECK(host.ScanPaths().size() == kHitCount);
}

}  // namespace
}  // namespace zjunksweep

#include "FalseAlarmKiller/false_alarm_killer.h"

#include <algorithm>

#include "core/platform/host_paths.h"
#include "core/threads/member_thread.h"
#include "support/files.h"
#include "support/library.h"
#include "support/sealing.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

using Ids = std::vector<uint32_t>;

constexpr wchar_t kBuiltInPath[] =
    L"HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32\\VIDC.x264";
constexpr wchar_t kLoadFailure[] = L"ZJunkSweepFalseAlarmKiller::_LoadFilter->_DeCryptFile fail";

struct Filter {
  Filter() {
    suite.SetLogLevel(1);
    filter.Start();
  }

  void Load(std::string_view text) {
    MakeSealedFile(path, text);
    filter.Reload();
  }

  const SuiteKey suite;
  const std::wstring path = DataFilePath(L"zclearak.dat");
  ZJunkSweepFalseAlarmKiller filter;
};

TEST_CASE_FIXTURE(Filter, "each section answers its own query @win7 @chinese") {
  Load("[softs]\r\ncount=1\r\n1=99\r\n");
  Load(
      "[SOFTS]\r\nCount = 3\r\n1= \"11\"\r\n3=12 apples\r\n4=13\r\n"
      "[rules]\r\ncount=5\r\n2=100,7\r\n1=100, 3\r\n3=100\r\n4=101,8\r\n5=100,3\r\n"
      "[fullscan_types]\r\ncount=1\r\n1=21\r\n"
      "[fullscan_subids]\r\ncount=1\r\n1=22,5\r\n"
      "[softuninstall_residual]\r\ncount=2\r\n1=32\r\n2=-1\r\n");
  Ids softs;
  for (uint32_t id = 0; id < 200; ++id) {
    if (filter.IsSoftFiltered(id)) softs.push_back(id);
  }
  CHECK(softs == Ids{0, 11, 12});
  CHECK(filter.GetRuleTargets(100) == Ids{3, 7, 3});
  CHECK(filter.IsFullScanType(21));
  CHECK_FALSE(filter.IsFullScanType(22));
  CHECK_FALSE(filter.IsFullScanType(0));
  CHECK(filter.IsFullScanSubId(22, 5));
  CHECK_FALSE(filter.IsFullScanSubId(22, 6));
  CHECK(filter.IsResidualFiltered(32));
  CHECK(filter.IsResidualFiltered(0xFFFFFFFF));
  CHECK_FALSE(filter.IsResidualFiltered(11));
  CHECK(filter.IsRegPathFiltered(kBuiltInPath));
  CHECK(WasLogged(L"ZJunkSweepFalseAlarmKiller::LoadRegFilter->count in regfilter is 0"));
  filter.Stop();
  CHECK(ListTree(HostPath(L"data")) == Texts{L"zclearak.dat"});
}

TEST_CASE_FIXTURE(Filter, "the work follows the keys of the file and not its counts") {
  std::string text = "[rules]\ncount=4000000000\n3999999999=1,999\n01=1,998\n";
  Ids sub_ids;
  for (uint32_t key = 1; key <= 300; ++key) {
    text += std::to_string(key) + "=1," + std::to_string(key) + '\n';
    sub_ids.push_back(key);
  }
  sub_ids.push_back(999);
  Load(text + "[softs]\ncount=-1\n[regfilter]\ncount=2147483647\n");
  CHECK(filter.GetRuleTargets(1) == sub_ids);
}

TEST_CASE_FIXTURE(Filter, "a registry entry covers its key or its values, a bad one nothing") {
  const Texts bad = {
      LR"({"rootkey": "HKU", "subkey":)",
      LR"({"rootkey": "HKU", "subkey": null})",
      LR"({"rootkey": "HKU", "subkey": "A", "valnames": "b"})",
      LR"({"rootkey": "HKU", "subkey": "A", "valnames": ["b", 1]})",
      LR"(["HKU"])",
  };
  Texts entries = {
      LR"({"rootkey": "HKCU", "subkey": "Software\\Tree"})",
      LR"({"rootkey": "HKCR", "subkey": "One\\", "valnames": ["a", "b"]})",
      LR"({"subkey": "A"})",
      L"null",
      L"{}",
      L"",
  };
  entries.insert(entries.begin() + 1, bad.begin(), bad.end());
  std::string text = "[regfilter]\ncount=20\n";
  for (size_t i = 0; i < entries.size(); ++i)
    text += std::to_string(i + 1) + '=' + WideToUtf8String(entries[i]) + '\n';
  Load(text);

  for (const wchar_t* listed :
       {L"hkcu\\SOFTWARE\\tree", L"HKCU\\Software\\Tree\\Sub\\v", L"HKCR\\One\\B", kBuiltInPath})
    CHECK_MESSAGE(filter.IsRegPathFiltered(listed), listed);
  for (const wchar_t* other : {L"HKCU\\Software", L"HKCR\\One", L"HKCR\\One\\c", L"HKU\\A\\b", L""})
    CHECK_FALSE_MESSAGE(filter.IsRegPathFiltered(other), other);
  Texts records;
  for (const std::wstring& entry : bad) {
    records.push_back(
        L"ZJunkSweepFalseAlarmKiller::LoadRegFilter->jos_lib::Deserialize fail, json_val: " +
        entry);
  }
  CHECK(ReadLog() == records);
}

TEST_CASE_FIXTURE(Filter, "registry entries are in the thread's code page @win7 @chinese") {
  SetThreadLocale(0x804);
  Load("[regfilter]\ncount=1\n1={\"rootkey\": \"HKCU\", \"subkey\": \"\xBB\xBA\xB4\xE6\"}\n");
  CHECK(filter.IsRegPathFiltered(L"HKCU\\缓存\\x"));
}

TEST_CASE_FIXTURE(Filter, "a load that fails is logged once and changes no list") {
  CHECK_FALSE(filter.IsResidualFiltered(1));
  CHECK(filter.GetRuleTargets(1).empty());
  CHECK_FALSE(filter.IsRegPathFiltered(kBuiltInPath));
  CHECK(ReadLog() == Texts{kLoadFailure});

  Load("[softs]\ncount=1\n1=7\n");
  MakeFile(path, SealBytes("[softs]\ncount=1\n1=8\n").substr(0, 40));
  filter.Reload();
  CHECK(filter.IsSoftFiltered(7));
  CHECK(std::ranges::count(ReadLog(), kLoadFailure) == 2);
}

TEST_CASE_FIXTURE(Filter, "after a stop the file is read again, and until then the old one holds") {
  Load("[softs]\ncount=1\n1=7\n");
  filter.Stop();
  MakeSealedFile(path, "[softs]\ncount=1\n1=8\n");
  CHECK(filter.IsSoftFiltered(7));
  CHECK(filter.IsRegPathFiltered(kBuiltInPath));
  filter.Start();
  filter.EnsureLoaded();
  CHECK((filter.IsSoftFiltered(8) && !filter.IsSoftFiltered(7)));
}

TEST_CASE_FIXTURE(Filter, "filters that load at the same time each get the whole file") {
  MakeSealedFile(path, "[softs]\ncount=1\n1=7\n[softuninstall_residual]\ncount=1\n1=8\n");
  struct {
    void Run() {
      for (int round = 0; round < 30; ++round) {
        ZJunkSweepFalseAlarmKiller own;
        own.Start();
        if (!own.IsResidualFiltered(8) || !own.IsSoftFiltered(7)) ++misses;
      }
    }
    std::atomic<int> misses = 0;
  } loader;
  UniqueHandle threads[] = {StartMemberThread(loader), StartMemberThread(loader)};
  for (UniqueHandle& thread : threads) JoinThread(thread);
  CHECK(loader.misses == 0);
}

}  // namespace
}  // namespace zjunksweep

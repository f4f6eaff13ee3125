#include "core/files/ini_file.h"
#include "core/platform/environment.h"
#include "core/reports/report_settings.h"
#include "rule_fixture.h"
#include "support/registry.h"
#include "support/stock.h"
#include "zjunksweep/built_in_ids.h"

namespace zjunksweep {
namespace {

const std::wstring kThere = L"<cache path='%W%'/>";
const std::wstring kMissing = L"<cache path='%W%\\missing'/>";

bool IsInstalled(std::wstring_view children) {
  auto manager = LoadSoft(children);
  manager.RefreshInstallState();
  return manager.GetSoftInfo(kSoft)->installed;
}

std::wstring Group(std::wstring_view entries) {
  return Concat(L"<install>", entries, L"</install>");
}

TEST_CASE("an item is installed when each of its groups has a match") {
  const std::wstring next_item = L"</item><item soft='7'>";
  const std::pair<std::wstring, bool> cases[] = {
      {L"", false},
      {Group(kThere) + Group(kMissing + kThere + kMissing), true},
      {Group(kThere) + Group(kMissing + kMissing), false},
      {Group(kMissing) + Group(kThere), false},
      {Group(kThere) + Group(L"") + Group(kThere), true},
      {Group(L"") + Group(kThere), false},
      {Group(kThere) + Group(L"<other path='%W%'/>"), false},
      {Group(kMissing) + next_item + Group(kThere), true},
      {Group(kThere) + Group(kThere) + next_item + Group(kThere), true},
      {Group(kThere) + Group(kThere) + next_item + Group(kMissing), false},
  };
  for (const auto& [children, installed] : cases) {
    CAPTURE(children);
    CHECK(IsInstalled(children) == installed);
  }
}

TEST_CASE("entries are found in the registry and on the disks") {
  const TestKey key(HKEY_CURRENT_USER, L"Software\\ZjsDetection");
  key.Set(L"v1", L"dir", TextValue(L""));
  key.Set(L"v1", L"", TextValue(L"unnamed"));
  key.Set(L"v2", L"dir", DwordValue(1));
  MakeFile(WorkPath(L"app\\a\\b\\c\\Main.EXE"));
  MakeFolder(WorkPath(L"empty"));
  MakeFolderLink(WorkPath(L"holder\\link"), WorkPath(L"app"));
  MakeFolder(L"D:\\only here");
  SetCurrentDirectoryW(WorkPath().c_str());
  const std::wstring mappings = L"<mapping>" + MappingTo(L"m", L"C:\\missing;C:\\windows") +
                                MappingTo(L"loop", L"C:\\missing;%loop%;%loop%") + L"</mapping>";
  const std::wstring reg = L"REG keyPath='HKEY_CURRENT_USER\\Software\\ZjsDetection\\";
  const std::pair<std::wstring, bool> cases[] = {
      {reg + L"v1' valName='dir'", false},
      {reg + L"v1'", false},
      {reg + L"&lt;v&gt;' valName='dir'", true},
      {L"cache path='%W%\\app' detectFile='1' wildcard='*.dll;m*.exe'", true},
      {L"cache path='%W%\\app' detectFile='1' wildcard='b'", true},
      {L"cache path='%W%\\app' detectFile='1' wildcard='*.dll'", false},
      {L"cache path='%W%\\app' detectFile='1' wildcard='main*in.exe'", false},
      {L"cache path='%W%\\app' detectFile='1' wildcard='*'", true},
      {L"cache path='%W%\\app' detectFile='1'", true},
      {L"cache path='%W%\\empty' detectFile='1'", false},
      {L"cache path='%W%\\empty' detectFile='1' isFile='1'", true},
      {L"cache path='%W%\\holder' detectFile='1' wildcard='*.exe'", false},
      {L"cache path='%W%\\holder\\&lt;^L&gt;\\a'", true},
      {L"cache path='%W%\\&lt;app&gt;\\&lt;a&gt;'", false},
      {L"cache path='%W%\\%enum%\\a\\b'", true},
      {L"cache path='%AllDisk%\\only here'", true},
      {L"cache path='D:' detectFile='1' wildcard='only here'", true},
      {L"cache path='%m%'", true},
      {L"cache path='%loop%'", false},
      {L"cache path='app'", false},
      {L"cache path='&lt;app&gt;'", false},
  };
  for (const auto& [entry, installed] : cases) {
    CAPTURE(entry);
    CHECK(IsInstalled(mappings + Group(L"<" + entry + L"/>")) == installed);
  }
}

TEST_CASE("a program is installed where the machine's value of a variable finds it") {
  const std::wstring folder = MakeFolder(GetMachineValue(L"ProgramFiles") + L"\\ZJS App");
  SetEnvironmentVariableW(L"ProgramFiles", WorkPath(L"elsewhere").c_str());
  CHECK(IsInstalled(Group(L"<cache path='%ProgramFiles%\\ZJS App'/>")));
  CHECK_FALSE(IsInstalled(Group(L"<cache path='%ProgramFiles%\\ZJS Other'/>")));
  RemoveDirectoryW(folder.c_str());
}

TEST_CASE("every refresh looks anew, and only what is not installed has residue") {
  const std::wstring entries = Concat(L"<install><cache path='", WorkPath(L"app"),
                                      L"'/></install><install2><cache path='C:\\'/></install2>");
  auto manager = LoadRules(
      L"<item><softlist><soft id='7'/><soft id='91000004'/></softlist></item>",
      Concat(L"<item soft='7'>", entries, L"</item><item soft='91000004'>", entries, L"</item>"));
  const auto state = [&](uint32_t id) {
    const SoftItemInfo info = *manager.GetSoftInfo(id);
    return Concat(info.installed ? L"installed" : L"", info.residue ? L"residue" : L"");
  };
  CHECK(state(kLastRegistryItem) == L"");
  manager.RefreshInstallState();
  CHECK(state(kLastRegistryItem) == L"installed");
  CHECK(state(kSoft) == L"residue");
  MakeFolder(WorkPath(L"app"));
  manager.RefreshInstallState();
  CHECK(state(kSoft) == L"installed");
}

TEST_CASE("the tests that were made are reported when they reach the limit") {
  InstallFromStock(L"zinfoc.dll");
  TurnOnDetailReports();
  WriteIniText(GetOptimizeCfgPath(), L"trash", L"report_detectlimit", L"0");
  const std::wstring group = Group(
      L"<reg keyPath='HKEY_USERS\\none' valName='v'/>"
      L"<cache path='C:\\' wildcard='a;b'/>" +
      kMissing);
  CHECK(IsInstalled(group));
  CHECK(RecordedCalls(L"zinfoc").empty());

  GetReportSettings().BeginPhase(ReportSettings::Phase::kDetection);
  CHECK(IsInstalled(group));
  const Texts reports = SentReports(L"ravo_clear_perf_detect");
  REQUIRE(reports.size() == 2);
  CHECK(reports[0].starts_with(L"softid=7 detectpath=HKEY_USERS\\none wildcard=v detecttime="));
  CHECK(reports[1].starts_with(L"softid=7 detectpath=C:\\ wildcard=a;b; detecttime="));
}

}  // namespace

}  // namespace zjunksweep

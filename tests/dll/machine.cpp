#include "dll/machine.h"

#include "core/files/file_status.h"
#include "core/formats/sqlite.h"
#include "core/platform/environment.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "core/registry/key_removal.h"
#include "core/text/strings.h"
#include "support/disk_enum_files.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/stock.h"
#include "support/system_fixer.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const RegValue kDeadCommand = TextValue(L"C:\\gone\\gone.exe");

constexpr const wchar_t* kJunk[] = {L"junk\\a.tmp",   L"v12\\a.tmp",   L"ini\\a.tmp",
                                    L"xml\\a.tmp",    L"json\\a.tmp",  L"db\\a.tmp",
                                    L"cached\\a.tmp", L"rogue\\a.dll", L"gone\\logs\\a.log"};
constexpr const wchar_t* kSpared[] = {
    L"junk\\letter.doc",    L"junk\\chosen.tmp", L"junk\\exempt.tmp", L"vx\\a.tmp",
    L"excluded\\a.tmp",     L"withdrawn\\a.tmp", L"young\\a.tmp",     L"gone\\letter.doc",
    L"installed\\core.dll", L"installed\\a.log", L"filtered\\a.log",  L"cached\\withdrawn.tmp"};

LONG WINAPI EndAtAccessViolation(EXCEPTION_POINTERS* exception) {
  if (exception->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION)
    TerminateProcess(GetCurrentProcess(), EXCEPTION_ACCESS_VIOLATION);
  return EXCEPTION_CONTINUE_SEARCH;
}

// Every rule names temporary files of one folder, so no damage to a rule or a mapping can make it
// sweep the prefix.
void WriteRules() {
  const auto junk = [](std::wstring_view folder, const std::string& attributes = {}) {
    return Dir(folder, "wildcard='*.tmp' " + attributes);
  };
  const std::string mapped = R"(<os><mapping>
      <iniConfig name='i' fileName='C:\t\work\app.ini' appName='*' keyName='dir'/>
      <xmlConfig name='x' fileName='C:\t\work\app.xml' structure='app\dir'/>
      <jsonConfig name='j' fileName='C:\t\work\app.json' structure='app\dir'/>
      <dbConfig name='d' fileName='C:\t\work\app.db' sqltext='select dir from app'/>
    </mapping><execute>
      <dir path='%i%' wildcard='*.tmp'/><dir path='%x%' wildcard='*.tmp'/>
      <dir path='%j%' wildcard='*.tmp'/><dir path='%d%' wildcard='*.tmp'/>
    </execute></os>)";
  InstallRules(RuleXml({
      {11, 1,
       Rules(junk(L"junk", "filtration='exempt.tmp'") + junk(L"&lt;^v\\d+$&gt;") +
             junk(L"young", "filetimelimit='600'")) +
           Rules(junk(L"excluded"), 1)},
      {12, 1, Rules(junk(L"withdrawn"))},
      {21, 2, mapped},
      {31, 3, Rules(junk(L"none"), 4)},
      {kFirstRogueSoftItem, kRogueSoftCategory},
      {kLastRegistryItem, kRegistryCategory},
  }));
}

void WriteOtherProgramsFiles() {
  MakeFile(WorkPath(L"app.ini"), "[app]\r\ndir=C:\\t\\work\\ini\r\n[window]\r\nwidth=3\r\n");
  MakeFile(WorkPath(L"app.xml"), R"(<app a="&lt;"><!-- c --><dir>C:\t\work\xml</dir></app>)");
  MakeFile(WorkPath(L"app.json"), R"({"l": [1.5, "\u7f13"], "app": {"dir": "C:\\t\\work\\json"}})");
  SqliteDatabase database(WorkPath(L"app.db"), SqliteDatabase::Mode::kCreate);
  database.Execute("pragma page_size=512");
  database.Execute("create table app as select 'C:\\t\\work\\db' as dir");
}

// Of the registry item it leaves the start-up entries.
void WriteFilter() {
  MakeSealedFile(DataFilePath(L"zclearak.dat"), R"([softs]
count=1
1=12
[rules]
count=6
1=91000004,0
2=91000004,1
3=91000004,3
4=91000004,4
5=91000004,5
6=91000004,6
[fullscan_subids]
count=1
1=1,2
[softuninstall_residual]
count=1
1=3
[regfilter]
count=1
1={"rootkey": "HKLM", "subkey": "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "valnames": ["filtered"]}
)");
}

void WriteResidualRules() {
  std::string programs;
  std::string items;
  int id = 0;
  for (const std::string name : {"gone", "installed", "filtered"}) {
    const std::string number = std::to_string(++id);
    const std::string key = "HKEY_CURRENT_USER\\Software\\JunkSweepTest";
    programs += "<soft id='" + number + "' name='" + name + "'/>";
    items += "<item softid='" + number + "' name='" + name + "'><installpath><regkey path='" + key +
             "' valname='" + name + "'/></installpath><kernel><file name='core.dll'/></kernel>" +
             "<extend><file path='%installpath%' wildcard='*.log' recusion='1'/>" +
             "<delreg keypath='" + key + '\\' + name + "'/></extend></item>";
  }
  MakeContainer(DataFilePath(L"zrcdata.dat"),
                "<zrc><softlist>" + programs + "</softlist>" + items + "</zrc>");
}

void WriteSettings() {
  TurnOnDetailReports();
  MakeFile(DataFilePath(L"optimizecfg.ini"),
           "[trash]\r\nreport_scanlimit=0\r\nreport_detectlimit=0\r\n");
  MakeFile(DataFilePath(L"trashtime.dat"),
           "[common]\r\nscandetail=1383222896\r\nfailtime=1383222896\r\nfailcount=20\r\n");
  MakeFile(HostPath(L"ztrashud.dat"), "[common]\r\nLastScanTime=1383222896\r\n");
}

bool HasStartupEntry(const wchar_t* name) {
  return RegKey::Open(HKEY_LOCAL_MACHINE, kRunKey, KEY_READ).Read(name).has_value();
}

void RemoveStartupEntry(const wchar_t* name) {
  DeleteRegValue(HKEY_LOCAL_MACHINE, kRunKey, name, RegView::kDefault);
}

}  // namespace

Machine::Machine() : program_key_(HKEY_CURRENT_USER, L"Software\\JunkSweepTest") {
  AddVectoredExceptionHandler(1, EndAtAccessViolation);
  WriteRules();
  WriteOtherProgramsFiles();
  WriteFilter();
  WriteResidualRules();
  WriteSettings();
  WriteEnumRules(
      EnumRuleItem(1, "<pattern id='1' mode='*.tmp'/><pattern id='2' mode='*.bak'/>", 31, "4"));
  WriteEnumCache(EnumCacheItem(WorkPath(L"cached\\a.tmp"), 1) +
                 EnumCacheItem(WorkPath(L"cached\\withdrawn.tmp"), 2));
  MakeContainer(DataFilePath(L"trashign.dat"),
                "<items><item id='7' sub='-1' subname='&lt;a' timet='1383222896'/></items>");
  InstallRogueList();
  SetFixerFindings(kSharedRogueTask, {RogueProgram(L"Toolbar", 1, WorkPath(L"rogue"))});

  for (const wchar_t* path : kSpared) MakeFile(WorkPath(path));
  for (const wchar_t* name : {L"gone", L"installed", L"filtered"}) {
    program_key_.Set({}, name, TextValue(WorkPath(name)));
    program_key_.Create(name);
  }
  MakeFile(WorkPath(L"junk\\locked.tmp"));
  const RegKey run = RegKey::Create(HKEY_LOCAL_MACHINE, kRunKey, KEY_WRITE);
  run.Write(L"live", TextValue(WorkPath(L"installed\\core.dll")));
  run.Write(L"filtered", kDeadCommand);
  PlantJunk();
}

Machine::~Machine() {
  for (const wchar_t* name : {L"live", L"filtered", L"dead", L"resisting"})
    RemoveStartupEntry(name);
}

void Machine::InstallModules() {
  for (const wchar_t* name :
       {L"zhandler.dll", L"zinfoc.dll", L"zsysfixer.dll", L"zvapi.dll", L"zvbwdet2.dll"})
    InstallFromStock(name);
  InstallFileTypeModule();
  server_.emplace(ReadBytes(DataFilePath(L"zclearak.dat")), std::wstring(1'000, L'y').c_str());
}

void Machine::PlantJunk() const {
  for (const wchar_t* path : kJunk) MakeFile(WorkPath(path));
  MakeFile(L"D:\\a.tmp");
  program_key_.Create(L"gone");
  const RegKey run = RegKey::Open(HKEY_LOCAL_MACHINE, kRunKey, KEY_WRITE);
  for (const wchar_t* name : {L"dead", L"resisting"}) run.Write(name, kDeadCommand);
  for (const wchar_t* name : {L"strash.dat", L"sregtrash.dat"})
    MakeContainer(DataFilePath(name), "<items/><time>2013.10.31</time>");
}

Texts Machine::Losses() const {
  Texts losses;
  for (const wchar_t* path : kSpared) {
    if (!PathExists(WorkPath(path))) losses.push_back(path);
  }
  for (const wchar_t* name : {L"live", L"filtered"}) {
    if (!HasStartupEntry(name)) losses.push_back(Concat(L"start-up entry ", name));
  }
  for (const wchar_t* name : {L"installed", L"filtered"}) {
    if (!program_key_.Exists(name)) losses.push_back(Concat(L"key ", name));
  }
  return losses;
}

bool Machine::HasRegistryJunk() const { return HasStartupEntry(L"dead"); }

LSTATUS WINAPI Machine::RefuseResistingEntry(HKEY key, const wchar_t* name) {
  return std::wstring_view(name) == L"resisting" ? ERROR_ACCESS_DENIED : RegDeleteValueW(key, name);
}

}  // namespace zjunksweep

#include <algorithm>
#include <iterator>

#include "core/platform/wow64.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "reg_clean/clean_routines.h"
#include "scan_fixture.h"
#include "support/library.h"

namespace zjunksweep {
namespace {

using enum RegCategory;

struct Entry {
  std::wstring subkey;
  std::wstring name;
  // Without one the entry is a bare key.
  std::optional<RegValue> value;
};

Entry Text(const std::wstring& subkey, const std::wstring& name, const std::wstring& text) {
  return {subkey, name, TextValue(text)};
}

// The view of each report, as digits.
struct Views {
  std::wstring on_wow64;
  std::wstring on_32_bit = L"0";
};

struct Scanner {
  RegCategory category;
  std::wstring name;
  std::wstring key;
  std::vector<Entry> dead;
  Entry live;
  // What follows `key` in the item's path: a key ends with a backslash.
  std::wstring item;
  std::wstring description;
  Views views;
  // Only the extension scanners log. "@" stands for the item's root and key.
  std::wstring log;

  std::wstring FullName() const {
    return Concat(log.empty() ? L"reg_clean_base" : L"reg_clean_ex", L"::CRegistryData::", name);
  }

  void Plant(PlantedEntries& planted) const {
    std::vector<Entry> entries = dead;
    entries.push_back(live);
    for (const auto& [subkey, value_name, value] : entries) {
      value ? planted.Set(key + subkey, value_name, *value) : planted.Create(key + subkey);
    }
  }
};

const std::wstring kUser = LR"(HKCU\Software\Microsoft\Windows\CurrentVersion\)";
const std::wstring kMachine = LR"(HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\)";
const std::wstring kClasses = LR"(HKLM\SOFTWARE\Classes\)";
const std::wstring kPolicy =
    LR"(HKLM\SYSTEM\CurrentControlSet\services\SharedAccess\Parameters\FirewallPolicy\)";
const std::wstring kFileIsGone = LR"(对应的文件"C:\zjs\gone.exe"已不存在)";
// An entry that both walks find is one item.
const Views kDeclaredEither = {L"3", L"3"};
// The base scanner of file types reports the same key first, and one key is one item.
const Views kReportedByBase = {L"", L""};

Scanner Help(const std::wstring& key) {
  return {kHelpFiles,
          L"ScanHelp(" + key + L")",
          LR"(HKLM\SOFTWARE\Microsoft\Windows\)" + key + L"\\",
          {Text(L"", L"zjs.hlp", L"C:\\zjs")},
          Text(L"", L"zjs2.hlp", L"C:\\windows"),
          L"zjs.hlp",
          LR"("C:\zjs"已不存在)",
          {L"12"}};
}

Scanner Link(const std::wstring& name, const std::wstring& type, const std::wstring& below,
             const std::wstring& gone, const std::wstring& live) {
  return {kFileAssociations,
          L"Scan" + name,
          kClasses,
          {Text(type + below, L"", gone)},
          Text(type + L"2" + below, L"", live),
          type + below + L"\\",
          L"无效的文件关联",
          {L"1"},
          L"CheckAssocKey->Caller: Check" + name + L", @, value: " + gone};
}

Scanner Menu(const std::wstring& name, const std::wstring& key) {
  return {kContextMenus,
          L"ScanRightMenu(" + name + L")",
          L"HKCR\\" + key + L"\\ContextMenuHandlers\\",
          {Text(L"zjs", L"", kGoneClass)},
          Text(L"zjs2", L"", kLiveClass),
          L"zjs\\",
          LR"(右键菜单对应项"zjs"已不存在)",
          {L"3"}};
}

Scanner FirewallList(const std::wstring& profile) {
  return {kFirewall,
          L"ScanFirewallSetting(" + profile + L")",
          kPolicy + profile + LR"(\AuthorizedApplications\List\)",
          {Text(L"", kGoneFile, L"on")},
          Text(L"", kLiveFile, L"on"),
          kGoneFile,
          kFileIsGone,
          {L"0"}};
}

Scanner Startup(const std::wstring& root, const std::wstring& parent, const std::wstring& key) {
  return {kStartup,
          L"ScanStartupItems(" + root + L", " + key + L")",
          parent + key + L"\\",
          {Text(L"", L"zjs", kGoneFile)},
          Text(L"", L"zjs2", kLiveFile + L" /a"),
          L"zjs",
          kFileIsGone,
          // Both views show the same keys of the user.
          {root == L"HKEY_CURRENT_USER" ? L"1" : L"12"}};
}

// In running order.
// clang-format off
const Scanner kScanners[] = {
    {kSharedDlls, L"ScanDlls", LR"(HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Drivers32\)",
     {Text(L"", L"zjs", L"zjs.acm")}, Text(L"", L"zjs2", L"winmm.dll"),
     L"zjs", L"冗余的动态链接库(zjs.acm)", kDeclaredEither,
     L"CheckDlls->@, valueName: zjs, value: zjs.acm"},
    {kSharedDlls, L"ScanSharedDlls", LR"(HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDlls\)",
     {{L"", kGoneFile, DwordValue(1)}}, {L"", kLiveFile, DwordValue(1)},
     kGoneFile, LR"(对应的DLL文件"C:\zjs\gone.exe"已不存在)", {L"12"}},
    {kOpenSaveHistory, L"ScanOpenSaveMRU", kUser + LR"(Explorer\ComDlg32\OpenSaveMRU\)",
     {Text(L"zjs", L"a", kGoneFile)}, Text(L"zjs", L"b", kLiveFile),
     L"zjs\\a", LR"("zjs\a"记录的历史信息已无效)", {L"0"}},
    {kFileTypeHistory, L"ScanFileExts", kUser + LR"(Explorer\FileExts\)",
     {Text(L".zjs", L"a", L"b")}, Text(L".ini", L"a", L"b"),
     L".zjs\\", LR"(".zjs"记录的历史信息已无效)", {L"1"}},
    {kStartMenu, L"ScanMenuOrder", kUser + LR"(Explorer\MenuOrder\Start Menu2\Programs\)",
     {{L"zjs"}}, {L"StartUp"},
     L"zjs\\", LR"(开始菜单项"zjs"已不存在)", {L"1"}},
    {kMuiCache, L"ScanMUICache", LR"(HKCU\Software\Microsoft\Windows\ShellNoRoam\MUICache\)",
     {Text(L"", kGoneFile, L"a")}, Text(L"", kLiveFile, L"a"),
     kGoneFile, kFileIsGone, {L"1"}},
    {kMuiCache, L"ScanMUICacheEx",
     LR"(HKCU\Software\Classes\Local Settings\Software\Microsoft\Windows\Shell\MuiCache)",
     {Text(L"", kGoneFile, L"a")}, Text(L"", kLiveFile + L".FriendlyAppName", L"a"),
     kGoneFile, L"无效的MUI引用(" + kGoneFile + L")", kDeclaredEither,
     L"CheckMUICacheEx->@, valueName: " + kGoneFile},
    {kHelpFiles, L"ScanSnapIns", LR"(HKLM\SOFTWARE\Microsoft\MMC\SnapIns\)",
     {Text(L"FX:zjs", L"HelpTopic", kGoneFile)}, Text(L"FX:zjs2", L"HelpTopic", kLiveFile),
     L"FX:zjs\\HelpTopic", L"无效的帮助文件", kDeclaredEither,
     L"CheckVal->Caller: CheckSnapIns, @, valueName: HelpTopic, value: " + kGoneFile},
    Help(L"Help"),
    Help(L"Html Help"),
    {kAppPaths, L"ScanAppPath", kMachine + L"App Paths\\",
     {Text(L"zjs", L"", kGoneFile)}, Text(L"zjs2", L"", kLiveFile),
     L"zjs\\", LR"("C:\zjs\gone.exe"不存在)", {L"3", L"3"}},
    {kUninstallInfo, L"ScanInstallSource", kMachine + L"Uninstall\\",
     {Text(L"zjs3", L"InstallSource", L"C:\\zjs\\")}, Text(L"zjs4", L"InstallSource", L"C:\\t\\"),
     L"zjs3\\InstallSource", L"残留的软件卸载信息", kDeclaredEither,
     L"CheckVal->Caller: CheckInstallSource, @, valueName: InstallSource, value: C:\\zjs\\"},
    {kUninstallInfo, L"ScanUninstall", LR"(HKLM\Software\Microsoft\Windows\CurrentVersion\uninstall\)",
     {Text(L"zjs", L"UninstallString", kGoneFile)}, Text(L"zjs2", L"UninstallString", kLiveFile),
     L"zjs\\", L"“zjs”对应的安装信息不存在", {L"12"}},
    {kFileAssociations, L"ScanFileAssociate", L"HKCR\\",
     {Text(L".zjsa", L"", L"zjsgone")}, Text(L".zjsa2", L"", L"txtfile"),
     L".zjsa\\", LR"(".zjsa"对应的文件关联已无效)", {L"3", L"3"}},
    {kFileAssociations, L"ScanFileExtsExAssoc", kUser + LR"(Explorer\FileExts\)",
     {{L".zjsb"}}, Text(L".zjsb2\\OpenWithList", L"a", L"notepad.exe"),
     L".zjsb\\", L"无效的文件关联", {L"1"}, L"CheckFileExtsExAssoc->@"},
    [] {
      Scanner scanner = Link(L"ClassesAssoc", L".zjsc", L"", L"zjsgone", L"txtfile");
      scanner.views = kReportedByBase;
      return scanner;
    }(),
    Link(L"MenuHandlerAssoc", L"zjsd", LR"(\ShellEx\ContextMenuHandlers\VMDiskMenuHandler)",
         kGoneClass, kLiveClass),
    Link(L"ShellExAssoc", L"zjse", L"\\ShellEx", kGoneClass, kLiveClass),
    Link(L"VerAssoc", L"zjsf", L"\\CurVer", L"zjsgone", L"txtfile"),
    {kFileAssociations, L"ScanClassesShellAssoc", kClasses,
     {{L"zjsg\\shell"}}, Text(LR"(zjsg2\shell\edit\command)", L"", kLiveFile),
     L"zjsg\\shell\\", L"无效的文件关联", kDeclaredEither,
     L"CheckShellAssoc->Caller: CheckClassesShellAssoc, @"},
    // A key with a text in it counts as empty only beside an uninstall command.
    {kFileAssociations, L"ScanIconAssoc", kClasses,
     {Text(L"zjsh\\DefaultIcon", L"", kGoneFile), Text(L"zjsh\\DefaultIcon", L"UninstallString", L"")},
     Text(L"zjsh2\\DefaultIcon", L"", kLiveFile + L",0"),
     L"zjsh\\DefaultIcon\\", L"无效的文件关联", kReportedByBase,
     L"CheckKey->Caller: CheckIconAssoc, @, value: " + kGoneFile},
    {kFileAssociations, L"ScanSystemFileAssoc", kClasses + L"SystemFileAssociations\\",
     {{L".zjs"}}, Text(L".zjs2", L"PerceivedType", L"text"),
     L".zjs\\", L"无效的文件关联", kDeclaredEither, L"CheckShellAssoc->Caller: CheckSystemFileAssoc, @"},
    {kComComponents, L"ScanProxyStubClsid", kClasses + L"Interface\\",
     {Text(L"zjs\\ProxyStubClsid32", L"", kGoneClass)}, Text(L"zjs2\\ProxyStubClsid32", L"", kLiveClass),
     L"zjs\\ProxyStubClsid32\\", L"无效的COM组件", {L"1"},
     L"CheckAssocKey->Caller: CheckProxyStubClsid, @, value: " + kGoneClass},
    Menu(L"shellex", L"*\\shellex"),
    Menu(L"AllFilesystemObjects", L"AllFilesystemObjects\\shellex"),
    Menu(L"Directory\\Background", L"Directory\\Background\\shellex"),
    Menu(L"Directory\\shellex", L"Directory\\shellex"),
    Menu(L"Drive", L"Drive\\shellex"),
    Menu(L"Folder", L"Folder\\ShellEx"),
    FirewallList(L"DomainProfile"),
    {kFirewall, L"ScanFirewallSetting(FirewallRules)", kPolicy + L"FirewallRules\\",
     {Text(L"", L"zjs", L"v2|APP=" + kGoneFile + L"|App=" + kLiveFile)},
     Text(L"", L"zjs2", L"v2|App=" + kLiveFile + L"|"),
     L"zjs", kFileIsGone, {L"0"}},
    FirewallList(L"StandardProfile"),
    {kSoftware, L"ScanSoftware", L"HKCU\\Software\\",
     {{L"zjs"}}, Text(L"zjs2", L"", std::wstring(1000, L'x')),
     L"zjs\\", LR"(软件信息对应项"zjs"已不存在)", {L"3", L"3"}},
    Startup(L"HKEY_CURRENT_USER", kUser, L"RunOnce"),
    Startup(L"HKEY_CURRENT_USER", kUser, L"Run"),
    Startup(L"HKEY_LOCAL_MACHINE", kMachine, L"RunOnce"),
    Startup(L"HKEY_LOCAL_MACHINE", kMachine, L"Run"),
    {kFonts, L"ScanFonts", LR"(HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Fonts\)",
     {Text(L"", L"zjs", L"zjs.ttf")}, Text(L"", L"zjs2", kLiveFile),
     L"zjs", LR"(对应的文件"C:\windows\Fonts\zjs.ttf"已不存在)", {L"1"}},
    {kOpenCommands, L"ScanOpenApplication", L"HKCR\\",
     {Text(LR"(zjsi\shell\play\command)", L"", L" " + kGoneFile + L" %1")},
     Text(LR"(zjsi\shell\open\command)", L"", kLiveFile + L" %1"),
     LR"(zjsi\Shell\play\command\)", L"无效的应用程序打开方式" + kGoneFile + L" %1", {L"1"}},
};
// clang-format on
static_assert(std::size(kScanners) == 39);

std::vector<RegCleanRecord> ScanAll() {
  std::vector<RegCleanRecord> records;
  for (int category = 0; category <= static_cast<int>(kOpenCommands); ++category) {
    std::ranges::move(Scan(static_cast<RegCategory>(category)), std::back_inserter(records));
  }
  return records;
}

std::wstring LongRootName(const Scanner& scanner) {
  return scanner.key.starts_with(L"HKCU") ? L"HKEY_CURRENT_USER" : L"HKEY_LOCAL_MACHINE";
}

void CheckItem(const Scanner& scanner, const RegCleanRecord& record) {
  const std::wstring path = scanner.key + scanner.item;
  CHECK(BuildRegistryPathText(record.location) == path);
  CHECK(record.location.category == scanner.category);
  CHECK((record.clean_routine == (scanner.item.ends_with(L'\\') ? CleanKey : CleanValue)));
  if (scanner.log.empty()) {
    CHECK(record.description == scanner.description);
    return;
  }
  const std::wstring root = LongRootName(scanner);
  CHECK(record.description == Concat(scanner.description, L" : \"", root, path.substr(4), L"\""));
  const std::wstring place = Concat(L"rootkey: ", root, L", subkey: ", record.location.key_path);
  CHECK(std::ranges::count(ReadLog(), L"reg_clean_ex::CRegistryData::" +
                                          ReplaceAll(scanner.log, L"@", place)) > 0);
}

TEST_CASE("each scanner reports its dead entry and keeps its live one") {
  const SuiteKey suite;
  suite.SetLogLevel(0);
  const Texts before = ListGarbage(ScanAll());
  for (const Scanner& scanner : kScanners) {
    CAPTURE(scanner.name);
    PlantedEntries planted;
    scanner.Plant(planted);
    std::wstring views;
    for (const RegCleanRecord& record : Scan(scanner.category)) {
      if (!record.is_garbage || record.location.scanner_name != scanner.FullName() ||
          std::ranges::count(before, BuildRegistryPathText(record.location)) > 0) {
        continue;
      }
      CheckItem(scanner, record);
      views += std::to_wstring(static_cast<int>(record.location.view));
    }
    CHECK(views == (IsWow64() ? scanner.views.on_wow64 : scanner.views.on_32_bit));
  }
}

TEST_CASE(
    "the http class is never looked at, and the machine's lists are walked after the user's") {
  const std::wstring mui_cache =
      LR"(HKLM\Software\Classes\Local Settings\Software\Microsoft\Windows\Shell\MuiCache)";
  const std::wstring file_exts = kMachine + LR"(Explorer\FileExts\)";
  PlantedEntries planted;
  // A command with a text beside it counts as empty only beside an uninstall command.
  for (const wchar_t* name : {L"http", L"zjsj"}) {
    const std::wstring command = kClasses + name + LR"(\shell\zjs\command)";
    planted.Set(command, L"", TextValue(kGoneFile));
    planted.Set(command, L"UninstallString", TextValue(L""));
  }
  planted.Set(mui_cache, kGoneFile, TextValue(L"a"));
  planted.Create(file_exts + L".zjsb");

  const Texts found = ListGarbage(ScanAll());
  const auto is_found = [&](std::wstring_view start) {
    return std::ranges::any_of(found,
                               [&](const auto& path) { return StartsWithNoCase(path, start); });
  };
  CHECK(is_found(kClasses + L"zjsj\\"));
  CHECK_FALSE(is_found(kClasses + L"http\\"));
  CHECK(is_found(mui_cache + kGoneFile));
  CHECK(is_found(file_exts + L".zjsb\\"));
}

TEST_CASE("the scanners run in their order") {
  PlantedEntries planted;
  Texts expected;
  for (const Scanner& scanner : kScanners) {
    scanner.Plant(planted);
    if (!scanner.views.on_32_bit.empty()) expected.push_back(scanner.FullName());
  }
  Texts order;
  for (const RegCleanRecord& record : ScanAll()) {
    const std::wstring& name = record.location.scanner_name;
    if (order.empty() || order.back() != name) order.push_back(name);
  }
  CHECK(order == expected);
}

}  // namespace

}  // namespace zjunksweep

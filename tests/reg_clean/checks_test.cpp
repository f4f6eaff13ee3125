#include "core/platform/environment.h"
#include "core/platform/scope_exit.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "reg_clean/checks/key_contents.h"
#include "scan_fixture.h"
#include "support/files.h"

namespace zjunksweep {
namespace {

using enum RegCategory;

const std::wstring kCurrentVersion = LR"(Software\Microsoft\Windows\CurrentVersion\)";
const std::wstring kTooLongCommand = kGoneFile + L" " + std::wstring(MAX_PATH, L'a');
const std::wstring kTooLongValue = kGoneFile + L" " + std::wstring(800, L'a');
const RegValue kNotText = TextValue(kGoneFile, REG_MULTI_SZ);

// Entries with "zjs" in their paths are planted below one key.
struct Checks {
  void Set(const std::wstring& subkey, const std::wstring& name, const RegValue& value) {
    planted.Set(key + subkey, name, value);
  }
  void Set(const std::wstring& subkey, const std::wstring& name, const std::wstring& text) {
    Set(subkey, name, TextValue(text));
  }

  // The planted items that are reported, relative to the key.
  Texts Reported(RegCategory category) const {
    Texts items;
    for (const std::wstring& path : ListGarbage(Scan(category))) {
      if (StartsWithNoCase(path, key) && ContainsNoCase(path, L"zjs")) {
        items.push_back(path.substr(key.size()));
      }
    }
    return items;
  }

  std::wstring key;
  PlantedEntries planted;
};

TEST_CASE("an uninstall entry stays while anything speaks for it") {
  Checks checks{L"HKLM\\" + kCurrentVersion + L"Uninstall\\"};
  const auto dead_but = [&](const std::wstring& entry, const wchar_t* name, const RegValue& value) {
    checks.Set(entry, L"UninstallString", kGoneFile);
    checks.Set(entry, name, value);
  };
  dead_but(L"zjs dead", L"InstallLocation", TextValue(L""));
  dead_but(L"zjs folder", L"InstallLocation", TextValue(L"C:\\windows"));
  dead_but(L"zjs long folder", L"InstallLocation", TextValue(kTooLongValue));
  dead_but(L"zjs hotfix", L"ReleaseType", TextValue(L"hotfix"));
  dead_but(L"zjs child", L"ParentKeyName", TextValue(L"a"));
  dead_but(L"zjs component", L"SystemComponent", DwordValue(0));
  dead_but(L"zjs parent", L"DisplayName", TextValue(L"a"));
  checks.planted.Create(checks.key + L"zjs parent\\child");
  checks.planted.Create(checks.key + L"zjs bare");
  checks.Set(L"zjs no command", L"DisplayName", L"a");
  checks.Set(L"zjs installer", L"UninstallString", L"MsiExec.exe /X{1}");
  checks.Set(L"zjs alias", L"UninstallString", L"");
  checks.Set(L"zjs alias", L"DisplayName", L"zjs installer");
  checks.Set(L"zjs long", L"UninstallString", kTooLongCommand);
  checks.Set(L"zjs longer", L"UninstallString", kTooLongValue);
  checks.Set(L"zjs not text", L"UninstallString", kNotText);
  checks.Set(L"zjs network", L"UninstallString", LR"(\\server\share\setup.exe /u)");
  CHECK(checks.Reported(kUninstallInfo) == Texts{L"zjs bare\\", L"zjs dead\\"});

  Texts notes;
  for (const RegCleanRecord& record : Scan(kUninstallInfo)) {
    if (!record.is_garbage) notes.push_back(BuildRegistryPathText(record.location));
  }
  REQUIRE_FALSE(notes.empty());
  CHECK(notes.front().ends_with(L"\\zjs folder\\InstallLocation"));
}

TEST_CASE("a hotfix that may only be read keeps its protection") {
  const TestKey entry(HKEY_LOCAL_MACHINE, kCurrentVersion + L"Uninstall\\zjs");
  entry.Set({}, L"UninstallString", TextValue(kGoneFile));
  const Checks checks{L"HKLM\\" + entry.Path()};
  REQUIRE(checks.Reported(kUninstallInfo) == Texts{L"\\"});
  entry.Set({}, L"ReleaseType", TextValue(L"Hotfix"));
  entry.Deny({}, KEY_SET_VALUE);
  CHECK(checks.Reported(kUninstallInfo).empty());
}

TEST_CASE("a start-up command stays when it would run or cannot be judged") {
  const std::wstring program = MakeFile(WorkPath(L"My Tools\\My App.exe"));
  MakeFolder(WorkPath(L"My Files (x86)"));
  MakeFolder(WorkPath(L"My Files"));
  MakeFile(WorkPath(L"bin\\zjstool.exe"));
  SetEnvironmentVariableW(L"PATH", WorkPath(L"bin").c_str());

  Checks checks{L"HKCU\\" + kCurrentVersion + L"Run\\"};
  const Texts live = {program + L" -a",
                      program + L" -f sub\\file",
                      L'"' + program + L"\" /a",
                      ReplaceAll(program, L"\\", L"\\\\"),
                      WorkPath(L"My Tools\\My App -a"),
                      WorkPath(L"My Tools"),
                      L"rundll32 zjs.dll,Run",
                      L"cmd /c exit",
                      L"zjstool -a",
                      LR"(\\server\share\a.exe)",
                      LR"("\\server\share\a b.exe" /a)",
                      kTooLongCommand,
                      kTooLongValue};
  for (const std::wstring& command : live) checks.Set(L"", L"zjs " + command, command);
  checks.Set(L"", L"zjs not text", kNotText);
  checks.Set(L"", L"zjs empty", L"");
  checks.Set(L"", L"zjs bare", L"zjsgone -a");
  checks.Set(L"", L"zjs full path", L"C:\\zjs\\msiexec.exe /a");
  checks.Set(L"", L"zjs like a folder", WorkPath(L"My Files (x86)\\gone.exe -a"));
  checks.Set(L"", L"zjs quoted", L'"' + WorkPath(L"My Files (x86)\\gone.exe\" -a"));
  CHECK(checks.Reported(kStartup) ==
        Texts{L"zjs bare", L"zjs empty", L"zjs full path", L"zjs like a folder", L"zjs quoted"});
}

TEST_CASE("the commands and icons of file types") {
  Checks checks{L"HKCR\\"};
  const auto set_command = [&](const std::wstring& type, const std::wstring& command) {
    checks.Set(type + LR"(\shell\open\command)", L"", command);
  };
  set_command(L"zjs dead", L'"' + kGoneFile + L"\" \"%1\"");
  set_command(L"zjs itself", L"\"%1\" /S");
  set_command(L"zjs itself alone", L"\"%1\"");
  set_command(L"zjs blanks", MakeFile(WorkPath(L"My Tools\\My App.exe")) + L" %1");
  set_command(L"zjs no extension", L"notepad %1");
  set_command(L"zjs empty", L"");
  checks.Set(LR"(zjs dead\shell\playList\command)", L"", kGoneFile);
  checks.Set(LR"(zjs browser\shell\play\command)", L"", L"IEXPLORE %1");
  checks.Set(LR"(zjs delegated\shell\play\command)", L"", kGoneFile);
  checks.Set(LR"(zjs delegated\shell\play\command)", L"DelegateExecute", kLiveClass);
  checks.Set(L"zjs dead\\DefaultIcon", L"", kGoneFile + L",0");
  checks.Set(L"zjs itself\\DefaultIcon", L"", L"%1");
  checks.Set(L"zjs blanks\\DefaultIcon", L"", MakeFile(WorkPath(L"a,b.ico")) + L",0");
  checks.planted.Create(L"HKCR\\.zjs bare");
  checks.Set(L".zjs number", L"", DwordValue(1));
  checks.Set(L".zjs long", L"", kTooLongValue);
  checks.Set(L".zjs typed", L"Content Type", L"text/plain");
  checks.Set(L".zjs parent\\ShellNew", L"", L"");

  CHECK(checks.Reported(kFileAssociations) == Texts{L".zjs bare\\", L".zjs number\\",
                                                    L"zjs dead\\DefaultIcon\\",
                                                    LR"(zjs dead\shell\open\command\)"});
  CHECK(checks.Reported(kOpenCommands) ==
        Texts{LR"(zjs dead\Shell\Open\command\)", LR"(zjs dead\Shell\playList\command\)"});
}

TEST_CASE("the verbs of a type are checked one by one") {
  Checks checks{LR"(HKLM\SOFTWARE\Classes\)"};
  for (const std::wstring type : {L"zjs", L"SystemFileAssociations\\.zjs"}) {
    checks.Set(type + LR"(\shell\dead\command)", L"", kGoneFile);
    checks.Set(type + LR"(\shell\dead\command)", L"UninstallString", L"");
    checks.Set(type + LR"(\shell\text\command)", L"", kGoneFile);
  }
  CHECK(
      checks.Reported(kFileAssociations) ==
      Texts{LR"(SystemFileAssociations\.zjs\shell\dead\command\)", LR"(zjs\shell\dead\command\)"});
}

TEST_CASE("a known extension's history goes only when it offers no program") {
  Checks checks{L"HKCU\\" + kCurrentVersion + L"Explorer\\FileExts\\"};
  for (const std::wstring name :
       {L".zjs none", L".zjs chosen", L".zjs gone", L".zjs listed", L".zjs long", L".zjs denied"}) {
    checks.planted.Create(L"HKCR\\" + name);
    checks.planted.Create(checks.key + name + L"\\OpenWithList");
    checks.planted.Create(checks.key + name + L"\\OpenWithProgids");
  }
  checks.Set(L".zjs chosen\\UserChoice", L"Progid", L"txtfile");
  checks.Set(L".zjs gone\\UserChoice", L"Progid", L"zjsgone");
  checks.Set(L".zjs long\\UserChoice", L"Progid", kTooLongValue);
  const TestKey denied(HKEY_CURRENT_USER,
                       kCurrentVersion + LR"(Explorer\FileExts\.zjs denied\UserChoice)");
  denied.Deny({}, KEY_QUERY_VALUE);
  checks.Set(L".zjs listed\\OpenWithList", L"a", L"notepad.exe");
  CHECK(checks.Reported(kFileTypeHistory) == Texts{L".zjs gone\\", L".zjs none\\"});
  CHECK(checks.Reported(kFileAssociations) ==
        Texts{L".zjs chosen\\OpenWithList\\", L".zjs denied\\OpenWithList\\",
              L".zjs gone\\OpenWithList\\", L".zjs long\\OpenWithList\\",
              L".zjs none\\OpenWithList\\"});
}

TEST_CASE("a context-menu handler needs a class in either view, or a file") {
  const std::wstring handlers = LR"(*\shellex\ContextMenuHandlers\)";
  const std::wstring native_class = L"{zjs native}";
  Checks checks{L"HKCR\\" + handlers};
  checks.planted.Create(L"HKCR\\CLSID\\" + native_class, RegView::k64Bit);
  checks.planted.Create(checks.key + native_class);
  checks.planted.Create(checks.key + L"{zjs gone}");
  checks.planted.Create(checks.key + L"zjs bare");
  checks.planted.Create(checks.key + L"RES zjs");
  checks.Set(L"zjs file", L"", kLiveFile);
  const TestKey denied(HKEY_CLASSES_ROOT, handlers + L"zjs denied");
  denied.Set({}, L"", TextValue(kLiveClass));
  denied.Deny({}, KEY_QUERY_VALUE);
  CHECK(checks.Reported(kContextMenus) == Texts{L"zjs bare\\", L"{zjs gone}\\"});
}

TEST_CASE("values that are not theirs to judge are left by the checks") {
  const std::wstring font = MakeFile(GetWindowsFolder() + L"\\Fonts\\zjs.ttf");
  const ScopeExit remove_font([&] { DeleteFileW(font.c_str()); });
  const std::wstring fonts = LR"(Software\Microsoft\Windows NT\CurrentVersion\Fonts)";
  const std::wstring rules =
      LR"(SYSTEM\CurrentControlSet\services\SharedAccess\Parameters\)"
      LR"(FirewallPolicy\FirewallRules)";
  const std::wstring user = L"HKCU\\" + kCurrentVersion;
  const std::wstring machine = L"HKLM\\" + kCurrentVersion;
  const std::wstring mui_cache = LR"(HKCU\Software\Microsoft\Windows\ShellNoRoam\MUICache)";
  const std::wstring long_name = L"zjs" + std::wstring(250, L'a');
  const struct {
    RegCategory category;
    std::wstring key, name;
    RegValue value;
  } cases[] = {
      {kSharedDlls, machine + L"SharedDlls", kGoneFile, TextValue(L"1")},
      {kSharedDlls, machine + L"SharedDlls", L"C:\\zjs\\ShareMediaCpl.cpl", DwordValue(1)},
      {kOpenSaveHistory, user + LR"(Explorer\ComDlg32\OpenSaveMRU\zjs)", L"MRUList",
       TextValue(L"ab")},
      {kMuiCache, mui_cache, L"@zjs.dll,-1", TextValue(L"a")},
      {kMuiCache, mui_cache, kGoneFile, TextValue(L"a", REG_EXPAND_SZ)},
      {kHelpFiles, LR"(HKLM\Software\Microsoft\MMC\SnapIns\fx:zjs)", L"HelpTopic",
       TextValue(kGoneFile)},
      {kAppPaths, machine + L"App Paths\\zjs", L"", TextValue(L"")},
      {kUninstallInfo, machine + L"Uninstall\\zjs", L"InstallSource",
       TextValue(kGoneFile + std::wstring(MAX_PATH - kGoneFile.size(), L'a'))},
      {kFirewall, L"HKLM\\" + rules, L"zjs", TextValue(L"v2|app|Name=" + kGoneFile)},
      {kFirewall, L"HKLM\\" + rules, L"zjs", TextValue(L"v2|App=" + kGoneFile, REG_BINARY)},
      {kFonts, L"HKLM\\" + fonts, L"zjs", TextValue(L"zjs.ttf")},
      {kFonts, L"HKLM\\" + fonts, L"zjs", DwordValue(0)},
      {kFonts, L"HKLM\\" + fonts, L"zjs", TextValue(long_name)},
      {kStartMenu, user + LR"(Explorer\MenuOrder\Start Menu2\Programs\)" + long_name, L"Order",
       DwordValue(0)},
  };
  for (const auto& entry : cases) {
    CAPTURE(entry.key);
    Checks checks{entry.key};
    checks.Set(L"", entry.name, entry.value);
    CHECK(checks.Reported(entry.category) == Texts{});
  }

  const TestKey shell(HKEY_CURRENT_USER, LR"(Software\Microsoft\Windows\ShellNoRoam)");
  shell.SetWithZeroInName(L"MUICache", kGoneFile + L'\0' + L"a", TextValue(L"a"));
  CHECK(Checks{mui_cache}.Reported(kMuiCache) == Texts{});
}

TEST_CASE("the machine's entries are judged by the machine's folders, whatever the user says") {
  const std::wstring users_windows = MakeFolder(WorkPath(L"windows"));
  for (const wchar_t* name : {L"SystemRoot", L"windir", L"ProgramFiles"})
    SetEnvironmentVariableW(name, users_windows.c_str());
  const std::wstring machine = L"HKLM\\" + kCurrentVersion;
  const std::wstring rules =
      LR"(HKLM\SYSTEM\CurrentControlSet\services\SharedAccess\Parameters\)"
      LR"(FirewallPolicy\FirewallRules)";
  const std::wstring notepad = L"%SystemRoot%\\notepad.exe";
  const struct {
    RegCategory category;
    std::wstring key, name, text;
  } cases[] = {
      {kStartup, machine + L"Run", L"zjs", L"\"%windir%\\notepad.exe\" /a"},
      {kFirewall, rules, L"zjs", L"v2.10|Action=Block|App=" + notepad + L"|Name=zjs|"},
      {kAppPaths, machine + L"App Paths\\zjs.exe", L"", notepad},
      {kUninstallInfo, machine + L"Uninstall\\zjs", L"UninstallString", notepad + L" /u"},
      {kOpenCommands, LR"(HKCR\zjs\shell\open\command)", L"", L'"' + notepad + L"\" \"%1\""},
  };
  for (const auto& entry : cases) {
    CAPTURE(entry.key);
    Checks checks{entry.key};
    checks.Set(L"", entry.name, TextValue(entry.text, REG_EXPAND_SZ));
    CHECK(checks.Reported(entry.category) == Texts{});
  }
}

TEST_CASE("entries are judged in their own view @wow64") {
  const std::wstring program = GetEnvironmentValue(L"ProgramW6432") + L"\\zjs tool.exe";
  const ScopeExit remove_program([&] { DeleteFileW(program.c_str()); });
  MakeFile(program);
  PlantedEntries planted;
  // The user's key is one and the same in both views.
  for (const std::wstring root : {L"HKLM\\", L"HKCU\\"}) {
    planted.Set(root + kCurrentVersion + L"Run", L"zjs",
                TextValue(L"%ProgramFiles%\\zjs tool.exe -a"));
  }
  const std::vector<RegCleanRecord> records = Scan(kStartup);
  REQUIRE(records.size() == 1);
  CHECK(records[0].location.root == HKEY_LOCAL_MACHINE);
  CHECK(records[0].location.view == RegView::k32Bit);

  const TestKey native(HKEY_LOCAL_MACHINE, L"Software\\zjs", RegView::k64Bit);
  native.Set({}, L"", TextValue(L"a"));
  CHECK(
      IsKeyEmpty({.root = HKEY_LOCAL_MACHINE, .key_path = native.Path(), .view = RegView::k64Bit}));
}

TEST_CASE("a key that is denied is never taken for missing or empty") {
  const TestKey denied(HKEY_CURRENT_USER, L"Software\\zjs");
  denied.Deny({}, KEY_QUERY_VALUE);
  const RegScanLocation key{.root = HKEY_CURRENT_USER, .key_path = denied.Path()};
  CHECK(KeyExists(key.root, key.key_path, key.view));
  CHECK(KeyHasSubkeys(key));
  CHECK_FALSE(IsKeyEmpty(key));
  CHECK_FALSE(IsEmptyRegKey(key));
  CHECK(Checks{L"HKCU\\"}.Reported(kSoftware).empty());
}

}  // namespace

}  // namespace zjunksweep

#include "core/files/path_text.h"
#include "core/platform/environment.h"
#include "support/import_hook.h"
#include "uninstallitem/uninstall_host.h"

namespace zjunksweep {
namespace {

BOOL WINAPI DenyAttributes(const wchar_t*, GET_FILEEX_INFO_LEVELS, void*) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

HANDLE WINAPI DenyListing(const wchar_t*, WIN32_FIND_DATAW*) {
  SetLastError(ERROR_ACCESS_DENIED);
  return INVALID_HANDLE_VALUE;
}

TEST_CASE_FIXTURE(UninstallHost, "the main folder is taken from a folder's or a command's text") {
  SetEnvironmentVariableW(L"APPS", L"D:\\Apps");
  const struct {
    const wchar_t* text;
    const wchar_t* strip_count;
    const wchar_t* folder;
    DWORD type = REG_SZ;
  } cases[] = {
      {LR"("D:\My Apps\Foo\unins.exe" /log "D:\x\y.exe")", L"", LR"(D:\My Apps\Foo)"},
      {LR"(D:\Apps\Foo\UNINS.EXE)", L"0", LR"(D:\Apps\Foo)"},
      {LR"(rundll32 D:\Apps\Foo\setup.dll,Remove)", L"1", LR"(D:\Apps\Foo)"},
      {LR"(D:\Apps\My.Executor\unins.exe)", L"0", LR"(D:\Apps\My.Executor)"},
      {LR"(D:\Apps\Foo\)", L"0", LR"(D:\Apps\Foo)"},
      {LR"(D:\Apps\Foo\)", L"1", LR"(D:\Apps\Foo)"},
      {LR"(D:\Apps\Foo\)", L"2", LR"(D:\Apps)"},
      {LR"(D:\Apps\Foo\)", L"4", L"(null)"},
      {LR"(D:\Apps\Foo\)", L"-1", L"(null)"},
      {LR"(%APPS%\Foo)", L"0", LR"(D:\Apps\Foo)", REG_EXPAND_SZ},
      {LR"(%APPS%\Foo)", L"0", LR"(%APPS%\Foo)"},
      {LR"(D:\Apps\Foo)", L"0", L"(null)", REG_BINARY},
  };
  for (const auto& [text, strip_count, folder, type] : cases) {
    user_key.Set({}, L"uninstallstring", TextValue(text, type));
    CHECK(MainDirOf(ItemOf(Concat(L"<Uninstall><regkey name='{user}' removefilespec='", strip_count,
                                  L"'/></Uninstall>"))) == folder);
  }
  CHECK(WasLogged(L"**** Calc MainDir Success! **** D:\\Apps\\Foo"));
  CHECK(WasLogged(L"**** Calc MainDir Failed! **** Foo"));
}

TEST_CASE_FIXTURE(UninstallHost, "the first install-path rule that works wins over any command") {
  user_key.Set({}, L"UninstallString", TextValue(L"D:\\Other\\unins.exe"));
  user_key.Set({}, L"Empty", TextValue(L""));
  CHECK(MainDirOf(ItemOf(LR"(
      <Uninstall><regkey name='{user}'/></Uninstall>
      <installpath>
        <regkey path='HKEY_CURRENT_USER'/><regkey path='{user}\Missing'/>
        <regkey path='{user}' valname='Empty'/><regkey path='{user}' valname='Folder'/>
      </installpath>)")) == WorkPath(L"Foo"));
}

TEST_CASE_FIXTURE(UninstallHost, "the host's text picks the registry view @wow64") {
  const TestKey native(HKEY_LOCAL_MACHINE, kProgramKey, RegView::k64Bit);
  const TestKey redirected(HKEY_LOCAL_MACHINE, kProgramKey, RegView::k32Bit);
  const auto item_for = [&](const std::wstring& info) {
    return ItemOf(
        LR"(<Uninstall><regkey name='{machine}'/></Uninstall>
                      <kernel><regkey name='{machine}\Kernel'/></kernel>)",
        info);
  };
  native.Set({}, L"UninstallString", TextValue(L"D:\\Wide\\u.exe"));
  native.Create(L"Kernel");
  CHECK(MainDirOf(item_for(L"D:\\Elsewhere")) == L"(null)");
  redirected.Set({}, L"UninstallString", TextValue(L"D:\\Narrow\\u.exe"));
  CHECK(MainDirOf(item_for(L"run d:\\WIDE\\u.exe")) == L"D:\\Wide");
  CHECK_FALSE(item_for(L"D:\\Wide")->IsResidual());
  CHECK(MainDirOf(item_for(L"D:\\Elsewhere")) == L"D:\\Narrow");
  CHECK(item_for(L"D:\\Elsewhere")->IsResidual());

  const std::wstring command = L"%programfiles%\\Foo\\u.exe";
  native.Set({}, L"UninstallString", TextValue(command, REG_EXPAND_SZ));
  CHECK(MainDirOf(item_for(command)) == ExpandEnvironment(L"%ProgramW6432%\\Foo"));
}

TEST_CASE_FIXTURE(UninstallHost, "a main folder takes the variables of its own hive") {
  const TestKey machine_key(HKEY_LOCAL_MACHINE, kProgramKey);
  const std::wstring windows = GetWindowsFolder();
  SetEnvironmentVariableW(L"SystemRoot", WorkPath(L"users").c_str());
  SetEnvironmentVariableW(L"APPS", L"D:\\Apps");
  const struct {
    const TestKey& key;
    const wchar_t* text;
    std::wstring folder;
  } cases[] = {
      {machine_key, LR"(%SystemRoot%\Foo\u.exe)", windows + L"\\Foo"},
      {machine_key, LR"(%APPS%\Foo\u.exe)", LR"(%APPS%\Foo)"},
      {user_key, LR"(%SystemRoot%\Foo\u.exe)", WorkPath(L"users\\Foo")},
  };
  for (const auto& [key, text, folder] : cases) {
    CAPTURE(text);
    key.Set({}, L"UninstallString", TextValue(text, REG_EXPAND_SZ));
    const wchar_t* rules = &key == &machine_key
                               ? L"<Uninstall><regkey name='{machine}'/></Uninstall>"
                               : L"<Uninstall><regkey name='{user}'/></Uninstall>";
    CHECK(MainDirOf(ItemOf(rules)) == folder);
  }
}

TEST_CASE_FIXTURE(UninstallHost, "any kernel key or file proves the program present") {
  SetEnvironmentVariableW(L"WORK", WorkPath().c_str());
  MakeFile(WorkPath(L"Foo\\bin\\core.dll"));
  MakeFolderLink(WorkPath(L"Version2"), WorkPath(L"Foo"));
  user_key.Create(L"Denied");
  user_key.Deny(L"Denied", KEY_QUERY_VALUE);
  const struct {
    const wchar_t* kernel;
    bool gone;
  } cases[] = {
      {L"", false},
      {LR"(<file name='missing'/><file name='bin\core.dll'/>)", false},
      {LR"(<file name='core.dll'/>)", true},
      {LR"(<file name='{work}\Foo\bin'/>)", false},
      {LR"(<file name='%WORK%\Foo\bin'/>)", true},
      {LR"(<fullpath name='%WORK%\Version2\bin\core.dll'/>)", false},
      {LR"(<file name='x'/><fullpath name='%WORK%\&lt;^VERSION\d&gt;\bin\core.dll'/>)", false},
      {LR"(<file name='x'/><fullpath name='{work}\&lt;^other&gt;\bin\core.dll'/>)", true},
      {LR"(<fullpath name='%installpath%\bin\core.dll'/>)", false},
      {LR"(<fullpath name='%installpath%\bin\missing.dll'/>)", true},
      {LR"(<regkey name='no backslash'/><regkey name='{user}'/>)", false},
      {LR"(<regkey name='{user}' valname='Folder'/>)", false},
      {LR"(<regkey name='{user}' valname='Missing'/><regkey name='{user}\Missing'/>)", true},
      {LR"(<regkey name='{user}\Denied' valname='Missing'/>)", false},
      {LR"(<regkey name='HKEY_USERS\Software\Microsoft'/>)", false},
  };
  for (const auto& test : cases) {
    CAPTURE(test.kernel);
    CHECK(ItemWith(Concat(L"<kernel>", test.kernel, L"</kernel>"))->IsResidual() == test.gone);
  }
  CHECK(WasLogged(L"******* Kernel RegKey And Files is Empty! ******* "));
  CHECK(WasLogged(L"******* Main Files are Existing! ******* bin\\core.dll"));
  CHECK(WasLogged(Concat(L"******* RegKey is Existing! ******* ", kProgramKey)));
}

TEST_CASE_FIXTURE(UninstallHost, "the user's values alone never show a program gone") {
  const std::wstring installed = MakeFile(GetMachineValue(L"ProgramFiles") + L"\\ZJS App\\app.exe");
  SetEnvironmentVariableW(L"ProgramFiles", WorkPath(L"elsewhere").c_str());
  SetEnvironmentVariableW(L"ZJS_APPS", WorkPath(L"elsewhere").c_str());
  const struct {
    const wchar_t* kernel;
    bool gone;
  } cases[] = {
      {LR"(<fullpath name='%ProgramFiles%\ZJS App\app.exe'/>)", false},
      {LR"(<fullpath name='%ProgramFiles%\ZJS App\missing.exe'/>)", true},
      {LR"(<fullpath name='%ZJS_APPS%\ZJS App\app.exe'/>)", false},
  };
  for (const auto& test : cases) {
    CAPTURE(test.kernel);
    CHECK(ItemWith(Concat(L"<kernel>", test.kernel, L"</kernel>"))->IsResidual() == test.gone);
  }
  DeleteFileW(installed.c_str());
  RemoveDirectoryW(GetParentFolder(installed).c_str());
}

TEST_CASE_FIXTURE(UninstallHost, "a program that cannot be looked for is not gone") {
  constexpr wchar_t kKernel[] =
      LR"(<kernel><file name='core.dll'/><fullpath name='{work}\&lt;Foo&gt;\a'/></kernel>)";
  const auto item = ItemWith(kKernel);
  REQUIRE(item->IsResidual());
  {
    const ImportHook hook(library.module(), "GetFileAttributesExW", DenyAttributes);
    CHECK_FALSE(item->IsResidual());
  }
  {
    const ImportHook hook(library.module(), "FindFirstFileW", DenyListing);
    CHECK_FALSE(ItemWith(kKernel)->IsResidual());
  }
  for (const wchar_t* text : {L"MsiExec.exe /X{1}", L"%UNKNOWN%\\Foo", L""}) {
    SetMainFolder(text, REG_EXPAND_SZ);
    CHECK_FALSE(ItemWith(kKernel)->IsResidual());
  }
  CHECK(ReadLog().back() == L"******* MainDir is Empty! ******* ");
}

}  // namespace

}  // namespace zjunksweep

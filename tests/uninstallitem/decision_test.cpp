/*
 * Checks which main folder an item derives from the registry, and when IsResidual() calls a
 * program gone. Tests write values, keys and files, build an item from rule text through the
 * fixture, and compare its answer and sometimes the log. A program counts as gone only after its
 * kernel files and keys were looked for and found missing; a refused look, an absent drive or an
 * unusable main folder leaves it present. Import hooks on the library's module supply the failures
 * and last as long as their scope.
 */
#include "core/files/path_text.h"
#include "core/platform/environment.h"
#include "core/registry/key_removal.h"
#include "core/text/letter_case.h"
#include "support/import_hook.h"
#include "support/refused_looks.h"
#include "uninstallitem/uninstall_host.h"

namespace zjunksweep {
namespace {

// Takes the place of GetFileAttributesExW. Access denied says nothing about whether the file
// exists, unlike an error of a file not found.
BOOL WINAPI DenyAttributes(const wchar_t*, GET_FILEEX_INFO_LEVELS, void*) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

// FindFirstFileW reports failure with INVALID_HANDLE_VALUE, not with null.
HANDLE WINAPI DenyListing(const wchar_t*, WIN32_FIND_DATAW*) {
  SetLastError(ERROR_ACCESS_DENIED);
  return INVALID_HANDLE_VALUE;
}

TEST_CASE_FIXTURE(UninstallHost, "the main folder is taken from a folder's or a command's text") {
  SetEnvironmentVariableW(L"APPS", L"D:\\Apps");
  const struct {
    const wchar_t* text;
    // How many trailing parts to cut off. A final backslash uses up the first cut: from
    // "D:\Apps\Foo\", 1 leaves D:\Apps\Foo and 2 leaves D:\Apps, while 4 cuts past the root and
    // gives no folder, as does -1. The file name of a command goes even at 0.
    const wchar_t* strip_count;
    // MainDirOf gives "(null)" where the item has no main folder.
    const wchar_t* folder;
    // The type decides about variables: "%APPS%\Foo" becomes D:\Apps\Foo as REG_EXPAND_SZ but
    // stays as written as REG_SZ. REG_BINARY is not taken as text at all.
    DWORD type = REG_SZ;
  } cases[] = {
      {LR"("D:\My Apps\Foo\unins.exe" /log "D:\x\y.exe")", L"", LR"(D:\My Apps\Foo)"},
      {LR"(D:\Apps\Foo\UNINS.EXE)", L"0", LR"(D:\Apps\Foo)"},
      {LR"(rundll32 D:\Apps\Foo\setup.dll,Remove)", L"1", LR"(D:\Apps\Foo)"},
      {LR"(rundll32.exe "D:\Apps\Foo\setup.dll",Uninstall)", L"", LR"(D:\Apps\Foo)"},
      {LR"(C:\windows\system32\RunDll32.EXE D:\Apps\Foo\setup.dll,Remove)", L"", LR"(D:\Apps\Foo)"},
      {LR"("C:\windows\system32\rundll32.exe" setup.dll,Remove)", L"", L"(null)"},
      {LR"("D:\Apps\Vendor\Foo/unins.exe" /x)", L"", LR"(D:\Apps\Vendor\Foo)"},
      {LR"(D:/Apps/Foo/bin/)", L"2", LR"(D:/Apps/Foo)"},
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
    // Registry value names ignore case, so this is the UninstallString that the rule reads. Each
    // pass overwrites the value of the one before.
    user_key.Set({}, L"uninstallstring", TextValue(text, type));
    CHECK(MainDirOf(ItemOf(Concat(L"<Uninstall><regkey name='{user}' removefilespec='", strip_count,
                                  L"'/></Uninstall>"))) == folder);
  }
  CHECK(WasLogged(L"**** Calc MainDir Success! **** D:\\Apps\\Foo"));
  CHECK(WasLogged(L"**** Calc MainDir Failed! **** Foo"));
}

// The rules are tried in order: a bare hive, a missing key and an empty value give nothing, so the
// fourth one decides.
TEST_CASE_FIXTURE(UninstallHost, "the first install-path rule that works wins over any command") {
  // A usable command, which would give D:\Other if the install-path rules did not come first.
  user_key.Set({}, L"UninstallString", TextValue(L"D:\\Other\\unins.exe"));
  user_key.Set({}, L"Empty", TextValue(L""));
  CHECK(MainDirOf(ItemOf(LR"(
      <Uninstall><regkey name='{user}'/></Uninstall>
      <installpath>
        <regkey path='HKEY_CURRENT_USER'/><regkey path='{user}\Missing'/>
        <regkey path='{user}' valname='Empty'/><regkey path='{user}' valname='Folder'/>
      </installpath>)")) == WorkPath(L"Foo"));
}

TEST_CASE_FIXTURE(UninstallHost,
                  "the host's text picks the view of the main folder, and kernel keys count in "
                  "either @wow64") {
  const TestKey native(HKEY_LOCAL_MACHINE, kProgramKey, RegView::k64Bit);
  const TestKey redirected(HKEY_LOCAL_MACHINE, kProgramKey, RegView::k32Bit);
  // The info text is what the host passes along with its request, here a command or folder that
  // may point to one of the two views.
  const auto item_for = [&](const std::wstring& info) {
    return ItemOf(
        LR"(<Uninstall><regkey name='{machine}'/></Uninstall>
                      <kernel><regkey name='{machine}\Kernel'/></kernel>)",
        info);
  };
  const std::wstring wide = MakeFolder(WorkPath(L"Wide"));
  const std::wstring narrow = MakeFolder(WorkPath(L"Narrow"));
  native.Set({}, L"UninstallString", TextValue(wide + L"\\u.exe"));
  native.Create(L"Kernel");
  // Only the 64-bit view has a command yet, and the host's text does not name its folder, so that
  // view is not used.
  CHECK(MainDirOf(item_for(L"D:\\Elsewhere")) == L"(null)");
  redirected.Set({}, L"UninstallString", TextValue(narrow + L"\\u.exe"));
  // The lower-case text shows that the host's command is compared without regard to case.
  CHECK(MainDirOf(item_for(L"run " + ToLowerCopy(wide) + L"\\u.exe")) == wide);
  // With a text that fits neither folder, the 32-bit view is taken.
  CHECK(MainDirOf(item_for(L"D:\\Elsewhere")) == narrow);
  // The 64-bit edition is installed.
  CHECK_FALSE(item_for(L"D:\\Elsewhere")->IsResidual());
  // Moves the kernel key from one view to the other, so that each view in turn is the only one to
  // prove the program present.
  DeleteRegKeyTree(HKEY_LOCAL_MACHINE, native.Path(L"Kernel"), RegView::k64Bit);
  redirected.Create(L"Kernel");
  CHECK_FALSE(item_for(wide)->IsResidual());
  DeleteRegKeyTree(HKEY_LOCAL_MACHINE, redirected.Path(L"Kernel"), RegView::k32Bit);
  CHECK(item_for(wide)->IsResidual());
  CHECK(item_for(L"D:\\Elsewhere")->IsResidual());

  const std::wstring command = L"%programfiles%\\Foo\\u.exe";
  native.Set({}, L"UninstallString", TextValue(command, REG_EXPAND_SZ));
  // In the 64-bit view %programfiles% means the folder of 64-bit programs, whatever it means in
  // the process that runs the test. The host's text matches here in its unexpanded form.
  CHECK(MainDirOf(item_for(command)) == ExpandEnvironment(L"%ProgramW6432%\\Foo"));
}

TEST_CASE_FIXTURE(UninstallHost, "a main folder takes the variables of its own hive") {
  const TestKey machine_key(HKEY_LOCAL_MACHINE, kProgramKey);
  // Taken before SystemRoot is changed below, to be compared with what the machine's key must
  // still give.
  const std::wstring windows = GetWindowsFolder();
  // Both variables are set in the process alone. Text from the machine's hive must ignore this
  // SystemRoot and leave %APPS% unexpanded, while the user's text takes the new value.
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
    // The table holds references, so comparing addresses tells which hive a case belongs to.
    const wchar_t* rules = &key == &machine_key
                               ? L"<Uninstall><regkey name='{machine}'/></Uninstall>"
                               : L"<Uninstall><regkey name='{user}'/></Uninstall>";
    CHECK(MainDirOf(ItemOf(rules)) == folder);
  }
}

// One item that exists is enough to keep the program, so several cases put a missing file or key
// next to one that exists.
TEST_CASE_FIXTURE(UninstallHost, "any kernel key or file proves the program present") {
  SetEnvironmentVariableW(L"WORK", WorkPath().c_str());
  MakeFile(WorkPath(L"Foo\\bin\\core.dll"));
  // Gives the pattern "^VERSION\d" something to match, in another case and through a link.
  MakeFolderLink(WorkPath(L"Version2"), WorkPath(L"Foo"));
  user_key.Create(L"Denied");
  // Without the right to query values, nobody can tell that the value is missing, so the case with
  // this key must not count as gone.
  user_key.Deny(L"Denied", KEY_QUERY_VALUE);
  // HKEY_CLASSES_ROOT is a merged view that includes this key of the user's, and a rule finds it
  // there.
  const TestKey user_class(HKEY_CURRENT_USER, L"Software\\Classes\\JunkSweepTest.user");
  const struct {
    const wchar_t* kernel;
    // The expected answer of IsResidual(). An empty kernel proves nothing and gives false. A plain
    // file name is looked for directly in the main folder, so "core.dll" in bin is not found.
    // %WORK% is expanded in a fullpath but not in a file. A root spelled "HKLM" or with a space
    // before the backslash leaves the program present, although the key is missing.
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
      {LR"(<regkey name='{users}'/>)", false},
      {LR"(<regkey name='HKEY_CLASSES_ROOT\JunkSweepTest.user'/>)", false},
      {LR"(<regkey name='HKEY_CLASSES_ROOT\JunkSweepTest.none'/>)", true},
      {LR"(<regkey name='HKEY_LOCAL_MACHINE \Software\JunkSweepTest\Missing'/>)", false},
      {LR"(<regkey name='HKLM\Software\JunkSweepTest\Missing'/>)", false},
  };
  user_class.Create({});
  for (const auto& test : cases) {
    CAPTURE(test.kernel);
    CHECK(ItemWith(Concat(L"<kernel>", test.kernel, L"</kernel>"))->IsResidual() == test.gone);
  }
  CHECK(WasLogged(L"******* Kernel RegKey And Files is Empty! ******* "));
  CHECK(WasLogged(L"******* Main Files are Existing! ******* bin\\core.dll"));
  CHECK(WasLogged(Concat(L"******* RegKey is Existing! ******* ", kProgramKey)));
}

TEST_CASE_FIXTURE(UninstallHost, "the user's values alone never show a program gone") {
  // Lies in the real Program Files folder, outside the work folder, and is therefore removed by
  // hand at the end.
  const std::wstring installed = MakeFile(GetMachineValue(L"ProgramFiles") + L"\\ZJS App\\app.exe");
  MakeFolder(WorkPath(L"Foo"));
  // Points the user's ProgramFiles to a folder without the file. Going by that value alone would
  // call the installed program gone.
  SetEnvironmentVariableW(L"ProgramFiles", WorkPath(L"elsewhere").c_str());
  SetEnvironmentVariableW(L"ZJS_APPS", WorkPath(L"elsewhere").c_str());
  const struct {
    const wchar_t* kernel;
    // A file missing under the machine's value too is gone, but one under ZJS_APPS, which only the
    // user's environment knows, is not.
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
  // The file goes first because RemoveDirectoryW takes only an empty folder.
  DeleteFileW(installed.c_str());
  RemoveDirectoryW(GetParentFolder(installed).c_str());
}

BOOL WINAPI FailNotReady(const wchar_t*, GET_FILEEX_INFO_LEVELS, void*) {
  SetLastError(ERROR_NOT_READY);
  return FALSE;
}

// Registry functions return their error directly, so the last error is not set.
LSTATUS WINAPI FailOpenOutOfMemory(HKEY, const wchar_t*, DWORD, REGSAM, HKEY*) {
  return ERROR_NOT_ENOUGH_MEMORY;
}

TEST_CASE_FIXTURE(UninstallHost, "a program that cannot be looked for is not gone") {
  // The plain file needs a look at its attributes, and the pattern also needs a listing of the
  // work folder, so each hook below meets a rule that depends on it.
  constexpr wchar_t kKernel[] =
      LR"(<kernel><file name='core.dll'/><fullpath name='{work}\&lt;Foo&gt;\a'/></kernel>)";
  MakeFolder(WorkPath(L"Foo"));
  const auto item = ItemWith(kKernel);
  // Shows that the item counts as gone without a hook, so that the false answers below come from
  // the failures.
  REQUIRE(item->IsResidual());
  // The same item is asked again under each hook, so it must look anew and not repeat its earlier
  // answer.
  for (const auto failure : {DenyAttributes, FailNotReady}) {
    const ImportHook hook(library.module(), "GetFileAttributesExW", failure);
    CHECK_FALSE(item->IsResidual());
  }
  {
    const ImportHook hook(library.module(), "FindFirstFileW", DenyListing);
    CHECK_FALSE(ItemWith(kKernel)->IsResidual());
  }
  const auto by_key = ItemWith(LR"(<kernel><regkey name='{user}\Missing'/></kernel>)");
  REQUIRE(by_key->IsResidual());
  {
    const ImportHook hook(library.module(), "RegOpenKeyExW", FailOpenOutOfMemory);
    CHECK_FALSE(by_key->IsResidual());
  }
  // Drives that are absent, removable, another machine's or a disc, and a share.
  const OtherDrives drives(library.module());
  for (const wchar_t* path : {L"Q:\\Apps\\Foo\\core.dll", L"R:\\core.dll", L"S:\\core.dll",
                              L"T:\\core.dll", L"\\\\nowhere\\share\\core.dll"}) {
    CAPTURE(path);
    CHECK_FALSE(ItemWith(Concat(L"<kernel><fullpath name='", path, L"'/></kernel>"))->IsResidual());
  }
  // A pattern on an absent drive matches nothing, which must not be read as a missing file.
  CHECK_FALSE(
      ItemWith(
          LR"(<kernel><file name='core.dll'/><fullpath name='Q:\Apps\&lt;Foo&gt;\a'/></kernel>)")
          ->IsResidual());
  // An absent drive, a command without a folder, an unknown variable and an empty text: none gives
  // a main folder in which a missing file would mean something.
  for (const wchar_t* text : {L"Q:\\Apps\\Foo", L"MsiExec.exe /X{1}", L"%UNKNOWN%\\Foo", L""}) {
    CAPTURE(text);
    SetMainFolder(text, REG_EXPAND_SZ);
    CHECK_FALSE(ItemWith(kKernel)->IsResidual());
  }
  // Holds because the empty text comes last in the loop.
  CHECK(ReadLog().back() == L"******* MainDir is Empty! ******* ");
}

TEST_CASE_FIXTURE(UninstallHost,
                  "a main folder that is missing, shared or the system's decides nothing") {
  // Also creates Foo, which the cases that expect true need as an existing folder.
  const std::wstring module = MakeFile(WorkPath(L"Foo\\setup.dll"));
  // The same setup.dll gives Foo when rundll32 runs it, wherever rundll32 itself lies, but no
  // usable folder when it is the whole text.
  const struct {
    std::wstring text;
    bool gone;
  } cases[] = {
      {WorkPath(L"Foo"), true},
      {Concat(L"rundll32.exe \"", module, L"\",Uninstall"), true},
      {WorkPath(L"Gone"), false},
      {module, false},
      {Concat(GetSystemFolder(), L"\\rundll32.exe \"", module, L"\",Uninstall"), true},
      {Concat(GetSystemFolder(), L"\\unins.exe"), false},
      {GetWindowsFolder(), false},
  };
  for (const auto& [text, gone] : cases) {
    CAPTURE(text);
    SetMainFolder(text);
    CHECK(ItemWith(L"<kernel><file name='app.exe'/></kernel>")->IsResidual() == gone);
  }
  CHECK(WasLogged(Concat(L"******* MainDir is no program's folder! ******* ", WorkPath(L"Gone"))));
}

}  // namespace

}  // namespace zjunksweep

/*
 * Runs leftover rules against real files, folders and links, and checks what a scan counts and
 * what a clean removes. Most tests lay out files, build an item, scan, sometimes change the disk,
 * clean, and compare the tree with what must remain. The middle tests ask where a path's text came
 * from, since text of the user's reaches only what the user could delete. The last ones exchange
 * folders for links between scan and clean or during a removal. Hooks end with their scope, so
 * blocks decide which step they affect.
 */
#include <shlobj.h>

#include <utility>

#include "core/files/file_status.h"
#include "core/files/path_text.h"
#include "core/platform/environment.h"
#include "core/text/letter_case.h"
#include "support/import_hook.h"
#include "support/refused_looks.h"
#include "support/registry.h"
#include "support/removals.h"
#include "support/stock.h"
#include "support/system_links.h"
#include "support/user_rights.h"
#include "uninstallitem/uninstall_host.h"

namespace zjunksweep {
namespace {

// The first rule takes the files at any depth, the second the folders that are then empty.
constexpr wchar_t kWholeMainFolder[] =
    L"<file path='%installpath%' wildcard='*' recusion='1'/><delFolder dir='%installpath%'/>";

// Whole kilobytes, so that expected sizes come out without rounding.
std::wstring MakeKilobytes(std::wstring_view relative_path, size_t count) {
  return MakeFile(WorkPath(relative_path), std::string(count * 1024, 'x'));
}

// An item whose main folder tells nothing cleans nothing.
void ScanAndClean(const UniqueRef<IResidualItem>& item, BOOL cleans = TRUE) {
  // The scan comes first because Clean() works from the list that a scan has made.
  item->ScanResidual();
  CHECK(item->Clean() == cleans);
}

TEST_CASE_FIXTURE(UninstallHost, "rules name files by mask, path, variable and pattern") {
  SetEnvironmentVariableW(L"WORK", WorkPath().c_str());
  // %installpath% must mean the item's main folder and not this variable, so Other\keep.log stays.
  SetEnvironmentVariableW(L"InstallPath", WorkPath(L"Other").c_str());
  for (const wchar_t* name : {L"Foo\\a.log", L"Foo\\b.tmp", L"Foo\\keep.txt", L"Foo\\sub\\keep.log",
                              L"cache\\x\\c.dat", L"cache\\keep.txt", L"single.ini", L"v1\\d.old",
                              L"V2\\d.old", L"vx\\d.old", L"Other\\keep.log"}) {
    MakeKilobytes(name, 1);
  }
  MakeFolder(WorkPath(L"empty"));
  // The empty parts of the first mask match nothing, and a.log is counted once although several
  // masks name it. For the cache rule, one part is cut from the main folder before "\cache" is
  // added, which gives cache beside Foo. Its subfolder x is searched although recusion is '0'.
  const auto item = ItemLeaving(
      LR"(
      <file path='%installpath%' wildcard='*.log;;*.tmp;a.*;'/>
      <file path='{work}\.\FOO\' wildcard='a.log'/>
      <file path='%installpath%\cache' removefilespec='1' wildcard='*.dat' recusion='0'/>
      <file path='%WORK%\single.ini'/><file path='%WORK%\empty'/><file path='%WORK%\missing'/>
      <file path='{work}\&lt;^v\d&gt;\d.old'/>)");
  // Six files of 1 KB each. The count below is 7 because the folder "empty", named like a file, is
  // counted too.
  CHECK(item->ScanResidual() == 6);
  CHECK(item->GetFileCount() == 7);
  item->Clean();
  // v1 and V2 stay as empty folders because the pattern rule names only the file in them, while
  // the emptied cache\x goes.
  CHECK(ListTree(WorkPath()) == Texts{L"Foo", L"Foo\\keep.txt", L"Foo\\sub", L"Foo\\sub\\keep.log",
                                      L"Other", L"Other\\keep.log", L"V2", L"cache",
                                      L"cache\\keep.txt", L"v1", L"vx", L"vx\\d.old"});
  CHECK(item->GetFailedCount() == 0);
}

TEST_CASE_FIXTURE(UninstallHost, "a mask names files by their long names only") {
  // As Windows gives "thesis.docx" the short name "THESIS~1.DOC".
  for (const wchar_t* name :
       {L"Foo\\a.doc", L"Foo\\thesis.docx", L"Foo\\b.log", L"Foo\\notes.logbook", L"Foo\\readme",
        L"Foo\\sub\\c.DOC", L"Foo\\sub\\report.docm"}) {
    MakeFile(WorkPath(name));
  }
  // "*.*" also matches "readme", which has no dot. The five are the files directly in Foo, without
  // those in sub.
  CHECK(ItemLeaving(L"<file path='%installpath%' wildcard='*.*'/>")->GetFileCount() == 5);
  ScanAndClean(ItemLeaving(L"<file path='%installpath%' wildcard='*.doc;*.log' recusion='1'/>"));
  CHECK(ListTree(WorkPath(L"Foo")) ==
        Texts{L"notes.logbook", L"readme", L"sub", L"sub\\report.docm", L"thesis.docx"});
}

TEST_CASE_FIXTURE(UninstallHost, "files go in order, then folders from the deepest") {
  const auto item = ItemLeaving(
      LR"(
      <file path='%installpath%' wildcard='*.log' recusion='1'/>
      <delFolder dir='%installpath%'/><delFolder dir='{work}\Missing'/>)");
  // Nothing exists yet. The count of 2 further down shows that an empty result is not kept.
  CHECK(item->GetFileCount() == 0);
  MakeFile(WorkPath(L"Foo\\a\\b\\c.log"), "abc");
  // A read-only file cannot be deleted as it is, so the clean has to deal with the attribute.
  SetFileAttributesW(MakeFile(WorkPath(L"Foo\\Z.log")).c_str(), FILE_ATTRIBUTE_READONLY);
  CHECK(item->GetFileCount() == 2);

  // A file that vanished after the scan still counts as deleted, with the 3 bytes that the scan
  // saw.
  DeleteFileW(WorkPath(L"Foo\\a\\b\\c.log").c_str());
  // Made after the scan, so it is not on the list. It stays, and it keeps Foo from being removed.
  MakeFile(WorkPath(L"Foo\\late.log"), "");
  item->Clean();
  CHECK(RecordsStartingWith(L"D") ==
        Texts{LR"(Delete Files : C:\t\work\Foo\Z.log   ***   Success!    Size:1)",
              LR"(Delete Files : C:\t\work\Foo\a\b\c.log   ***   Success!    Size:3)",
              LR"(Delete Directors : C:\t\work\Foo\a\b   ***   Success!)",
              LR"(Delete Directors : C:\t\work\Foo\a   ***   Success!)",
              LR"(Directors Not Find! C:\t\work\Missing)",
              LR"(Delete Directors : C:\t\work\Foo   ***   Failed!)"});
  CHECK(ListTree(WorkPath()) == Texts{L"Foo", L"Foo\\late.log"});
  // Still the count of the scan, although only late.log is left.
  CHECK(item->GetFileCount() == 2);
}

TEST_CASE_FIXTURE(UninstallHost, "a locked file is offered to the suite's module and reported") {
  InstallFromStock(L"zinfoc.dll");
  InstallFromStock(L"zvapi.dll");
  MakeKilobytes(L"Foo\\free", 1);
  const std::wstring path = MakeKilobytes(L"Foo\\locked", 3);
  // An open handle that shares nothing makes the deletion fail with error 32, a sharing violation.
  UniqueHandle lock = LockAgainstAll(path);
  const auto item = ItemLeaving(kWholeMainFolder);
  ScanAndClean(item);
  // Only the locked file is offered; the free one is deleted without the module's help.
  CHECK(RecordedCalls(L"zvapi") == Texts{L"initialize", L"delete " + path});
  CHECK(SentReports(L"ravo_clear_uninstall_fail") ==
        Texts{L"table=ravo_clear_uninstall_fail ver=1 errorcode=32 failsize=3 failpath=" + path});
  CHECK(WasLogged(path + L"   ***   Failed!    Size:3072"));

  item->Clean();
  // Still 1 after a second clean, since each clean starts its tally anew.
  CHECK(item->GetFailedCount() == 1);
  CHECK(item->GetFailedSizeKB() == 3);

  // Makes the module claim the deletion, and the item then counts no failure, although the lock
  // still holds.
  SetEnvironmentVariableW(L"ZVAPI_DELETE", L"claim");
  const auto other = Ask(L"foo");
  ScanAndClean(other);
  CHECK(other->GetFailedCount() == 0);

  // The tally is that of the last clean.
  lock.reset();
  item->Clean();
  CHECK(item->GetFailedCount() + item->GetFailedSizeKB() == 0);
  CHECK_FALSE(PathExists(path));
}

TEST_CASE_FIXTURE(UninstallHost,
                  "a locked file that may not be looked at or listed is not deleted") {
  InstallFromStock(L"zinfoc.dll");
  for (const DWORD refusal : {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_NOT_READY}) {
    CAPTURE(refusal);
    // The error number gives each pass its own folder: a5, a32 and a21. Files of earlier passes
    // are no longer locked and go with the next clean, so the count stays 1.
    const std::wstring folder = L"Foo\\a" + std::to_wstring(refusal);
    const std::wstring path = MakeKilobytes(folder + L"\\locked", 2);
    const UniqueHandle lock = LockAgainstAll(path);
    const auto item = ItemLeaving(kWholeMainFolder);
    // Scans before looks are refused, so that the file is on the list and its size is known for
    // the log.
    item->ScanResidual();
    {
      const RefusedLooks refused(library.module(), WorkPath(folder), refusal);
      item->Clean();
    }
    CHECK(WasLogged(path + L"   ***   Failed!    Size:2048"));
    CHECK(item->GetFailedCount() == 1);
    CHECK(SentReports(L"ravo_clear_uninstall_fail").back().ends_with(L"failpath=" + path));
  }
}

TEST_CASE_FIXTURE(UninstallHost, "a stop ends the files and folders but not the registry") {
  MakeFile(WorkPath(L"Foo\\a"));
  MakeFile(WorkPath(L"Foo\\b"));
  MakeFolder(WorkPath(L"Foo\\c"));
  user_key.Create(L"Options");
  const auto item = ItemLeaving(Concat(kWholeMainFolder, L"<delreg keypath='{user}\\Options'/>"));
  // Stops the item from within its first removal: "a" still goes, while "b" and the folder "c"
  // stay.
  const RemovalHook stop(library.module(), [&] { item->Stop(); });
  ScanAndClean(item);
  CHECK(ListTree(WorkPath(L"Foo")) == Texts{L"b", L"c"});
  CHECK_FALSE(user_key.Exists(L"Options"));
  // A stop belongs to one item, so a newly requested one starts without it.
  CHECK_FALSE(Ask(L"foo")->IsStopped());
}

TEST_CASE_FIXTURE(UninstallHost, "a clean without the question judges as the question does") {
  const std::wstring program = MakeFile(WorkPath(L"Foo\\app.exe"));
  MakeFile(WorkPath(L"Foo\\logs\\a.log"));
  user_key.Create(L"Options");
  const auto item =
      ItemWith(Concat(L"<kernel><file name='app.exe'/></kernel><extend>", kWholeMainFolder,
                      L"<delreg keypath='{user}\\Options'/></extend>"));
  CHECK(item->ScanResidual() == 0);
  // The scan lists app.exe and a.log even though the program is present; it is the clean that
  // refuses. Their few bytes make 0 KB.
  CHECK(item->GetFileCount() == 2);
  CHECK(item->Clean() == FALSE);
  CHECK(ListTree(WorkPath(L"Foo")) == Texts{L"app.exe", L"logs", L"logs\\a.log"});
  CHECK(user_key.Exists(L"Options"));

  DeleteFileW(program.c_str());
  // The same item judges again and cleans without another scan.
  CHECK(item->Clean() == TRUE);
  CHECK_FALSE(PathExists(WorkPath(L"Foo")));
  CHECK_FALSE(user_key.Exists(L"Options"));
}

// Where a wrong answer would ruin the prefix, these only scan.
TEST_CASE_FIXTURE(UninstallHost, "a main folder that is a root or special names nothing") {
  MakeFile(L"D:\\file");
  MakeFile(L"D:\\system32\\file");
  MakeFolder(L"D:\\empty");
  // Adds folders below the main folder, which must be out of reach as well when the main folder is
  // the root of D: or the Windows folder.
  const auto rules = Concat(kWholeMainFolder,
                            LR"(<file path='%installpath%\system32' wildcard='*'/>
                                                  <delFolder dir='%installpath%\empty'/>)");
  for (const std::wstring& text :
       Texts{L"C:\\WINDOWS\\unins.exe", L"C:\\t\\..\\windows\\.\\", L"C:/windows./",
             MakeFolderLink(WorkPath(L"ToWindows"), GetWindowsFolder()),
             MakeFolderLink(WorkPath(L"ToRoot"), L"D:\\"), L"D:\\unins.exe"}) {
    CAPTURE(text);
    SetMainFolder(text);
    // REQUIRE ends the test at a wrong count, before the clean below could act on it.
    REQUIRE(ItemLeaving(rules)->GetFileCount() == 0);
  }
  // The main folder is still the root of D:, the last text of the loop.
  ScanAndClean(ItemLeaving(rules), FALSE);
  CHECK(ListTree(L"D:\\") == Texts{L"empty", L"file", L"system32", L"system32\\file"});
}

TEST_CASE_FIXTURE(UninstallHost,
                  "a main folder from the user's hive names only what the user could delete") {
  MakeFile(WorkPath(L"Foo\\file"));
  const TestKey machine_key(HKEY_LOCAL_MACHINE, kProgramKey);
  machine_key.Set({}, L"Folder", TextValue(WorkPath(L"Foo")));
  // The file is found while the user may delete it, so the 0 below comes from the hook.
  CHECK(ItemLeaving(kWholeMainFolder)->GetFileCount() == 1);
  const UserMayNotDelete refused(library.module());
  const auto from_user = ItemLeaving(kWholeMainFolder);
  CHECK(from_user->GetFileCount() == 0);
  // The clean itself succeeds, since the program is gone and there is merely nothing to delete.
  ScanAndClean(from_user);
  CHECK(PathExists(WorkPath(L"Foo\\file")));
  // The same folder named by the machine's hive is not measured by the user's rights.
  CHECK(ItemOf(Concat(L"<installpath><regkey path='{machine}' valname='Folder'/></installpath>",
                      L"<extend>", kWholeMainFolder, L"</extend>"))
            ->GetFileCount() == 1);
}

TEST_CASE_FIXTURE(UninstallHost,
                  "a main folder from the user's hive leaves only what the user could remove") {
  for (const wchar_t* name :
       {L"shared\\cache\\a.dat", L"Foo\\a.dat", L"Foo\\theirs\\b.dat", L"Foo\\theirs\\mine.dat"}) {
    MakeFile(WorkPath(name));
  }
  // A folder of all users, where the user may make folders but delete nothing of others'.
  const UserRightsByPath rights(library.module(), [](const std::wstring& path) -> ACCESS_MASK {
    // FILE_ADD_SUBDIRECTORY without any right to delete, as in a folder where each user may add
    // but not clear up.
    if (EqualsNoCase(path, WorkPath(L"shared"))) return FILE_GENERIC_READ | FILE_ADD_SUBDIRECTORY;
    const bool is_others = StartsWithNoCase(path, WorkPath(L"shared\\cache")) ||
                           StartsWithNoCase(path, WorkPath(L"Foo\\theirs"));
    // In the others' folders only mine.dat can be deleted, by a right on the file itself and not
    // on its folder.
    return is_others && !EndsWithNoCase(path, L"\\mine.dat") ? FILE_GENERIC_READ : FILE_ALL_ACCESS;
  });
  // The folder nosuch does not exist. Cutting it off leads to shared and from there to cache,
  // whose file the user could not delete.
  SetMainFolder(WorkPath(L"shared\\nosuch\\u.exe"));
  CHECK(ItemLeaving(L"<file path='%installpath%\\cache' removefilespec='1' wildcard='*'/>")
            ->GetFileCount() == 0);

  SetMainFolder(WorkPath(L"Foo"));
  const auto item = ItemLeaving(kWholeMainFolder);
  // a.dat and mine.dat; b.dat is left out.
  CHECK(item->GetFileCount() == 2);
  ScanAndClean(item);
  CHECK(ListTree(WorkPath(L"Foo")) == Texts{L"theirs", L"theirs\\b.dat"});
}

TEST_CASE_FIXTURE(UninstallHost,
                  "a main folder that all share or another user keeps names nothing") {
  // Makes the module take this folder in the work folder for the profile of another user.
  const OtherUserProfile other_user(WorkPath(L"Profiles\\ann"));
  MakeFile(WorkPath(L"Profiles\\ann\\Documents\\thesis.doc"));
  MakeFile(WorkPath(L"Profiles\\ann\\AppData\\Vendor\\cache.dat"));
  const std::wstring common_files = GetShellFolder(CSIDL_PROGRAM_FILES_COMMON);
  const std::wstring component = MakeFile(common_files + L"\\JunkSweepTest\\shared.dll");
  const std::wstring own =
      MakeFile(GetShellFolder(CSIDL_LOCAL_APPDATA) + L"\\JunkSweepTest\\a.dat");
  const std::wstring song = MakeFile(GetShellFolder(CSIDL_MYMUSIC) + L"\\JunkSweepTest.mp3");
  // The rest of Vendor's path looks like a program's data, but it lies in the other user's profile
  // and is refused with it.
  for (const std::wstring& folder :
       Texts{WorkPath(L"Profiles"), WorkPath(L"Profiles\\ann"), L"C:\\users", common_files,
             WorkPath(L"Profiles\\ann\\AppData\\Vendor"), GetShellFolder(CSIDL_MYMUSIC)}) {
    CAPTURE(folder);
    SetMainFolder(folder + L"\\unins.exe");
    CHECK(ItemLeaving(kWholeMainFolder)->GetFileCount() == 0);
  }
  SetMainFolder(GetParentFolder(own) + L"\\unins.exe");
  // A program's own folder below the user's application data is accepted, unlike the shared
  // folders above.
  CHECK(ItemLeaving(kWholeMainFolder)->GetFileCount() == 1);
  for (const std::wstring& file : {own, song}) DeleteFileW(file.c_str());
  RemoveDirectoryW(GetParentFolder(own).c_str());
  SetMainFolder(GetParentFolder(component));
  // Common Files itself is refused above, but a program's folder within it is not.
  CHECK(ItemLeaving(kWholeMainFolder)->GetFileCount() == 1);
  DeleteFileW(component.c_str());
  RemoveDirectoryW(GetParentFolder(component).c_str());
}

TEST_CASE_FIXTURE(UninstallHost,
                  "no rule reaches a root or a special folder from the main folder") {
  MakeFile(L"D:\\file");
  MakeFile(L"D:\\Foo\\file");
  SetMainFolder(L"D:\\Foo");
  // Four ways up from D:\Foo to the root: cutting one part, the same with a final backslash, "..",
  // and a mask that contains a path.
  CHECK(ItemLeaving(LR"(<file path='%installpath%' removefilespec='1' wildcard='*'/>
                        <file path='%installpath%\' removefilespec='1' wildcard='*'/>
                        <file path='%installpath%\..' wildcard='*'/>
                        <file path='%installpath%' wildcard='..\*;../file'/>)")
            ->GetFileCount() == 0);
  // The rule names the root itself here, without the main folder, and is obeyed.
  CHECK(ItemLeaving(L"<file path='D:\\' wildcard='file'/>")->GetFileCount() == 1);

  const std::wstring in_profile = MakeFile(GetShellFolder(CSIDL_PROFILE) + L"\\own.leftover");
  // Holds all profiles, so a recursive search from here would reach the file just made.
  SetMainFolder(L"C:\\users");
  CHECK(ItemLeaving(L"<file path='%installpath%' wildcard='*.leftover' recusion='1'/>")
            ->GetFileCount() == 0);
  DeleteFileW(in_profile.c_str());
}

TEST_CASE_FIXTURE(UninstallHost,
                  "a variable's value of the user's leaves only the user's own files") {
  const OtherUserProfile other_user(WorkPath(L"Profiles\\ann"));
  for (const wchar_t* name : {L"own\\a.dat", L"Profiles\\ann\\a.dat", L"listed\\x\\a.dat"})
    MakeFile(WorkPath(name));
  MakeFolder(WorkPath(L"Foo"));
  SetEnvironmentVariableW(L"ZJS_OWN", WorkPath(L"own").c_str());
  SetEnvironmentVariableW(L"ZJS_OTHER", WorkPath(L"Profiles\\ann").c_str());
  // A pattern inside a variable's value. If it were obeyed, "." would match "x" and lead to
  // listed\x\a.dat.
  SetEnvironmentVariableW(L"ZJS_PATTERN", WorkPath(L"listed\\<.>").c_str());
  constexpr wchar_t kRules[] =
      LR"(<file path='%ZJS_OWN%' wildcard='*'/><file path='%ZJS_OTHER%' wildcard='*'/>
          <file path='%ZJS_PATTERN%' wildcard='*'/><file path='%ZJS_PATTERN%\a.dat'/>
          <delFolder dir='%ZJS_OTHER%'/>)";
  const auto item = ItemLeaving(kRules);
  // Only own\a.dat: the other profile is refused and the pattern is not followed.
  CHECK(item->GetFileCount() == 1);
  ScanAndClean(item);
  CHECK(ListTree(WorkPath()) == Texts{L"Foo", L"Profiles", L"Profiles\\ann",
                                      L"Profiles\\ann\\a.dat", L"listed", L"listed\\x",
                                      L"listed\\x\\a.dat", L"own"});

  MakeFile(WorkPath(L"own\\a.dat"));
  const UserMayNotDelete refused(library.module());
  // The user's variable now names a file that the user could not delete. The rule below gives the
  // same folder in its own text and is not bound by that.
  CHECK(ItemLeaving(kRules)->GetFileCount() == 0);
  CHECK(ItemLeaving(L"<file path='{work}\\own' wildcard='*'/>")->GetFileCount() == 1);
}

TEST_CASE_FIXTURE(UninstallHost, "a user's value anywhere in a path makes the path the user's") {
  const OtherUserProfile other_user(WorkPath(L"Profiles\\ann"));
  MakeFile(WorkPath(L"Profiles\\ann\\App\\letter.doc"));
  // The variable supplies one part in the middle of the path, which is enough to have the whole
  // path judged as the user's.
  SetEnvironmentVariableW(L"ZJS_NAME", L"ann");
  CHECK(ItemLeaving(L"<file path='{work}\\Profiles\\%ZJS_NAME%\\App' wildcard='*'/>")
            ->GetFileCount() == 0);

  // The main folder is the machine's text, the rest of the path the user's.
  const TestKey machine_key(HKEY_LOCAL_MACHINE, kProgramKey);
  machine_key.Set({}, L"Folder", TextValue(WorkPath(L"Foo")));
  MakeFolder(WorkPath(L"Foo"));
  // The main folder comes from the machine's hive here, and the missing gone.exe makes the program
  // count as gone.
  const auto leaving = [&](std::wstring_view rule) {
    return ItemOf(Concat(L"<installpath><regkey path='{machine}' valname='Folder'/></installpath>",
                         L"<kernel><file name='gone.exe'/></kernel><extend>", rule, L"</extend>"));
  };
  SetEnvironmentVariableW(L"ZJS_NAME", L"own");
  const struct {
    const wchar_t* rule;
    const wchar_t* leftover;
  } cases[] = {
      {L"<file path='{work}\\Profiles\\%ZJS_NAME%\\App' wildcard='*'/>",
       L"Profiles\\own\\App\\a.dat"},
      {L"<file path='%installpath%\\%ZJS_NAME%\\App' wildcard='*'/>", L"Foo\\own\\App\\a.dat"},
  };
  for (const auto& [rule, leftover] : cases) {
    CAPTURE(rule);
    const std::wstring own = MakeFile(WorkPath(leftover));
    {
      // Limited to this block, so that the same rule finds nothing under the hook and deletes the
      // file after it.
      const UserMayNotDelete refused(library.module());
      CHECK(leaving(rule)->GetFileCount() == 0);
    }
    ScanAndClean(leaving(rule));
    CHECK(IsPathMissing(own));
  }
  CHECK(IsExistingFile(WorkPath(L"Profiles\\ann\\App\\letter.doc")));
}

TEST_CASE_FIXTURE(UninstallHost, "an empty special folder stays") {
  const std::wstring startup = GetShellFolder(CSIDL_STARTUP);
  // The test needs a real special folder that is empty, since both rules below would otherwise
  // remove such a folder.
  REQUIRE(ListTree(startup).empty());
  MakeFolder(WorkPath(L"Foo"));
  ScanAndClean(
      ItemLeaving(Concat(L"<file path='", startup, L"'/><delFolder dir='", startup, L"\\.'/>")));
  CHECK(IsExistingFolder(startup));
  // Puts the folder back in case the clean did remove it.
  MakeFolder(startup);
}

TEST_CASE_FIXTURE(UninstallHost, "a path that is not absolute names nothing") {
  // Gives the relative paths below something to hit: "Foo\file" and "C:Foo" would lead to existing
  // files if they were resolved against the current folder.
  SetCurrentDirectoryW(WorkPath().c_str());
  MakeFile(WorkPath(L"Foo\\file"));
  // A folder literally named "%installpath%", which would be hit if the variable were left in
  // place and the path taken as relative.
  MakeFile(WorkPath(L"%installpath%\\file"));
  MakeFolder(WorkPath(L"empty"));
  const Texts before = ListTree(WorkPath());
  // With an empty main folder, "%installpath%\t\work\Foo" would shrink to "\t\work\Foo", which is
  // the work folder's Foo on the current drive.
  for (const wchar_t* main_folder : {L"Foo", L""}) {
    SetMainFolder(main_folder);
    ScanAndClean(ItemLeaving(Concat(kWholeMainFolder,
                                    LR"(
        <file path='%installpath%\t\work\Foo' wildcard='*'/><file path='Foo\file'/>
        <file path='\t\work\Foo' wildcard='*'/><file path='C:Foo' wildcard='*'/>
        <delFolder dir='empty'/>)")),
                 FALSE);
    CHECK(ListTree(WorkPath()) == before);
  }
}

TEST_CASE_FIXTURE(UninstallHost, "a name that the system would take for another's is left out") {
  MakeFile(WorkPath(L"Foo\\keep"));
  MakeFile(L"D:\\Theirs\\a.log");
  MakeFolderLink(WorkPath(L"Foo\\link"), L"D:\\Theirs");
  // The prefix switches off the usual tidying of names, without which a final dot or space would
  // be dropped and "link." would become "link".
  const std::wstring verbatim = L"\\\\?\\" + WorkPath(L"Foo\\");
  REQUIRE(CreateDirectoryW((verbatim + L"link.").c_str(), nullptr));
  REQUIRE(MoveFileW(MakeFile(WorkPath(L"new")).c_str(), (verbatim + L"keep ").c_str()));
  // Only "keep" is counted. By its ordinary name "keep " would lead to "keep", and "link." to the
  // link and so to D:\Theirs.
  CHECK(ItemLeaving(L"<file path='%installpath%' wildcard='*' recusion='1'/>")->GetFileCount() ==
        1);
}

TEST_CASE_FIXTURE(UninstallHost, "only a system's link that a rule starts behind is followed") {
  MakeFile(L"D:\\Theirs\\file");
  MakeFolder(L"D:\\Theirs\\empty");
  MakeFile(L"D:\\Moved\\own");
  MakeFile(L"D:\\Moved\\swapped\\file");
  MakeFolder(L"D:\\Moved\\swapped\\empty");
  MakeFolderLink(L"D:\\Moved\\link", L"D:\\Theirs");
  MakeFolderLink(WorkPath(L"Foo"), L"D:\\Moved");
  // The pattern finds the link by listing D:\Moved, which is not the same as a rule that starts
  // behind it.
  const auto rules =
      Concat(kWholeMainFolder, LR"(<file path='D:\Moved\&lt;link&gt;' wildcard='*'/>)");
  const auto refused = ItemLeaving(rules);
  CHECK(refused->GetFileCount() == 0);
  ScanAndClean(refused);
  CHECK(PathExists(L"D:\\Moved\\own"));
  CHECK(WasLogged(L"Folder link of another owner passed over: " + WorkPath(L"Foo")));

  // From here on the module takes the links for the system's own, so the main folder's link is
  // followed.
  const SystemOwnedLinks system_links(library.module());
  const auto item = ItemLeaving(rules);
  // own and swapped\file. The link inside D:\Moved is not entered, neither by the search nor by
  // the pattern.
  CHECK(item->GetFileCount() == 2);

  REQUIRE(MoveFileW(L"D:\\Moved\\swapped", WorkPath(L"away").c_str()));
  // After the scan, the path of a listed file leads to a file of the same name in D:\Theirs.
  MakeFolderLink(L"D:\\Moved\\swapped", L"D:\\Theirs");
  item->Clean();
  CHECK(ListTree(L"D:\\") == Texts{L"Moved", L"Theirs", L"Theirs\\empty", L"Theirs\\file"});
  // The one failure is swapped\file, whose path now runs through a link.
  CHECK(item->GetFailedCount() == 1);
}

TEST_CASE_FIXTURE(UninstallHost, "a leftover clean follows a link only where it led at the scan") {
  MakeFile(L"D:\\Vendor\\file");
  MakeFile(L"D:\\Theirs\\file");
  MakeFolderLink(WorkPath(L"Foo"), L"D:\\Vendor");
  const SystemOwnedLinks system_links(library.module());
  const auto item = ItemLeaving(kWholeMainFolder);
  CHECK(item->GetFileCount() == 1);
  // The link counts as the system's before and after, so only the changed target can give the
  // exchange away.
  RepointFolderLink(WorkPath(L"Foo"), L"D:\\Theirs");
  item->Clean();
  // The file in D:\Vendor stays too, since it can no longer be reached by the path that was
  // scanned.
  CHECK(ListTree(L"D:\\") == Texts{L"Theirs", L"Theirs\\file", L"Vendor", L"Vendor\\file"});
  CHECK(item->GetFailedCount() == 1);
}

void ExchangeFolders() {
  for (const std::wstring& folder : {WorkPath(L"Foo\\a"), WorkPath(L"Foo\\ab")}) {
    // Each folder is moved away at most once, and the link is made only if the move worked. A
    // folder that the clean holds open cannot be moved and stays as it is.
    if (!IsExistingFolder(folder + L"_away") &&
        MoveFileW(folder.c_str(), (folder + L"_away").c_str()))
      MakeFolderLink(folder, L"D:\\Theirs");
  }
}

TEST_CASE_FIXTURE(UninstallHost, "no folder is exchanged for a link unnoticed during a clean") {
  // The name "a" begins the name "ab", so a comparison of paths by their beginning would take one
  // folder for the other. D:\Theirs has a "2" as well, which a followed link would delete.
  for (const wchar_t* name : {L"Foo\\a\\1", L"Foo\\a\\2", L"Foo\\ab\\2"}) MakeFile(WorkPath(name));
  const std::wstring theirs = MakeFile(L"D:\\Theirs\\2");
  const auto item = ItemLeaving(kWholeMainFolder);
  const RemovalHook exchange(library.module(), ExchangeFolders);
  ScanAndClean(item);
  CHECK(PathExists(theirs));
  // The folder "a" is held during its removals, while "ab" can still be exchanged, which leaves
  // ab\2 as the one failure.
  CHECK(item->GetFailedCount() == 1);
}

TEST_CASE_FIXTURE(UninstallHost, "a held folder that becomes a link leads the clean nowhere") {
  for (const wchar_t* name : {L"Foo\\1", L"Foo\\2", L"Foo\\3"}) MakeFile(WorkPath(name));
  // The same three names, so each deletion that followed the link would hit an existing file.
  const Texts theirs = {MakeFile(L"D:\\Theirs\\1"), MakeFile(L"D:\\Theirs\\2"),
                        MakeFile(L"D:\\Theirs\\3")};
  const auto item = ItemLeaving(kWholeMainFolder);
  item->ScanResidual();
  bool exchanged = false;
  const RemovalHook exchange(library.module(), [&] {
    // std::exchange returns the old value, so the exchange happens at the first removal and not
    // again.
    if (!std::exchange(exchanged, true))
      ExchangeHeldFolderForLink(WorkPath(L"Foo"), WorkPath(L"away"), L"D:\\Theirs");
  });
  item->Clean();
  // Without this the test would also pass if the hook had never run.
  CHECK(exchanged);
  for (const std::wstring& path : theirs) CHECK(PathExists(path));
}

TEST_CASE_FIXTURE(UninstallHost, "nothing is deleted in a folder that cannot be held") {
  InstallFromStock(L"zvapi.dll");
  MakeKilobytes(L"Foo\\held\\1", 1);
  const std::wstring path = MakeKilobytes(L"Foo\\unheld\\2", 2);
  const auto item = ItemLeaving(kWholeMainFolder);
  item->ScanResidual();
  // Set after the scan, so both files are on the list and only the clean fails to hold the folder.
  const RefusedHolds refused(library.module(), L"unheld");
  item->Clean();
  CHECK(ListTree(WorkPath(L"Foo")) == Texts{L"unheld", L"unheld\\2"});
  CHECK(item->GetFailedCount() == 1);
  CHECK(item->GetFailedSizeKB() == 2);
  CHECK(WasLogged(path + L"   ***   Failed!    Size:2048"));
  // Unlike a locked file, this one is not offered to the suite's module, which would delete it by
  // its path.
  CHECK(RecordedCalls(L"zvapi") == Texts{L"initialize"});
}

// Maker is named before Foo but can go only after it, so the folders must be taken from the
// deepest up. A handle still holding either one would make its removal fail.
TEST_CASE_FIXTURE(UninstallHost, "the clean does not hold a folder that it is about to remove") {
  MakeFile(WorkPath(L"Maker\\Foo\\file"));
  SetMainFolder(WorkPath(L"Maker\\Foo"));
  ScanAndClean(
      ItemLeaving(LR"(<file path='%installpath%' wildcard='*'/>
          <delFolder dir='%installpath%\..'/><delFolder dir='%installpath%\.'/>)"));
  CHECK(ListTree(WorkPath()).empty());
}

}  // namespace

}  // namespace zjunksweep

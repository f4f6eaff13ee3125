#include "support/files.h"

#include <shlobj.h>

#include "core/files/dir_iterator.h"
#include "core/files/drives.h"
#include "core/files/env_path.h"
#include "core/files/file_io.h"
#include "core/files/link_guard.h"
#include "core/files/normal_path.h"
#include "core/files/path_text.h"
#include "core/files/pattern_path.h"
#include "core/files/removal.h"
#include "core/files/size_on_disk.h"
#include "core/files/special_folder_table.h"
#include "core/platform/environment.h"
#include "core/platform/wow64.h"
#include "support/import_hook.h"
#include "support/system_links.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

TEST_CASE("path texts") {
  const struct {
    std::wstring path, stripped, name, joined;
  } cases[] = {
      {L"C:\\a\\b\\", L"C:\\a\\b", L"b", L"C:\\a\\b\\x"},
      {L"C:\\", L"C:\\", L"\\", L"C:\\x"},
      {L"C:", L"C:", L"", L"C:x"},
      {L"C:\\\\", L"C:\\\\", L"\\\\", L"C:\\\\x"},
      {L"C:\\\\\\", L"C:\\", L"\\", L"C:\\x"},
      {L"abc//", L"abc", L"abc", L"abc\\x"},
      {L".", L".", L".", L"x"},
  };
  for (const auto& c : cases) {
    CHECK(StripTrailingSeparators(c.path) == c.stripped);
    CHECK(PathFileName(c.path) == c.name);
    CHECK(PathJoin(c.path, L"x") == c.joined);
  }
  CHECK(GetParentFolder(L"C:\\a") == L"C:\\");
  CHECK(GetFileNameOfPath(L"C:/a/b.txt") == L"b.txt");
}

TEST_CASE("every spelling of a place has one normal form") {
  const std::wstring folder = MakeFolder(WorkPath(L"A long name"));
  wchar_t short_name[MAX_PATH];
  GetShortPathNameW(folder.c_str(), short_name, MAX_PATH);
  REQUIRE(folder != short_name);
  for (const std::wstring& spelling :
       Texts{folder + L"\\", folder + L"\\.", folder + L"\\x\\..", folder + L". ", folder + L".\\",
             L"C:/t//work/A long name", L"\\\\?\\" + folder, short_name}) {
    CHECK(NormalizePath(spelling) == folder);
  }
  CHECK(NormalizePath(short_name + std::wstring(L"\\missing")) == folder + L"\\missing");
  for (const wchar_t* root : {L"C:", L"C:/", L"C:\\t\\..", L"\\\\server\\share\\"}) {
    CHECK(IsRootPath(NormalizePath(root).value()));
  }
  CHECK_FALSE(IsRootPath(L"C:\\t"));
  for (const wchar_t* relative : {L"", L"t", L"\\t", L"C:t", L"%token%\\t"})
    CHECK_FALSE(NormalizePath(relative));
}

TEST_CASE("special folders") {
  const SpecialFolderTable& table = GetSpecialFolderTable();
  for (const wchar_t* path :
       {L"C:\\", L"ab", L"c:\\WINDOWS", L"C:/Windows/Temp/..", L"C:\\Windows\\..",
        L"C:\\Program Files", L"C:\\windows\\system32\\"}) {
    CAPTURE(path);
    CHECK(table.IsSpecialFolderPath(path, Texts{L"appdata"}));
  }
  CHECK_FALSE(table.IsSpecialFolderPath(L"C:\\Windows\\Temp"));
  CHECK(table.IsSpecialFolderPath(GetShellFolder(CSIDL_APPDATA)));
  CHECK_FALSE(table.IsSpecialFolderPath(GetShellFolder(CSIDL_APPDATA), Texts{L"appdata"}));
  CHECK_FALSE(table.IsSpecialFolderPath(L"C:\\windows\\system32", Texts{L"SYSTEM)"}));
  CHECK(table.IsSpecialFolderPath(L"C:\\Program Files (x86)") == IsWow64());
  CHECK(table.IsSpecialFolderPath(L"C:\\windows\\syswow64") == IsWow64());
}

TEST_CASE("a walk may start at a folder link, and neither enters nor returns one") {
  MakeFile(WorkPath(L"junk\\a\\b\\one"), "123");
  MakeFile(WorkPath(L"junk\\two"), "45");
  MakeFile(WorkPath(L"documents\\thesis"), "precious");
  const std::wstring link = MakeFolderLink(WorkPath(L"junk\\link"), WorkPath(L"documents"));
  MakeFolderLink(WorkPath(L"junk\\a\\loop"), WorkPath(L"junk"));

  CHECK(ListTree(WorkPath(L"junk")) == Texts{L"a", L"a\\b", L"a\\b\\one", L"two"});
  CHECK(GetDirectorySize(WorkPath(L"junk")) == 5);
  CHECK(ListTree(link) == Texts{L"thesis"});
  CHECK(GetDirectorySize(WorkPath(L"missing")) == 0);
  CHECK(CGetEnvPath::ExpandEnumPattern(WorkPath(L"junk\\%ENUM%\\c")) ==
        Texts{WorkPath(L"junk\\a\\c")});
  const std::wstring pattern = WorkPath(L"junk\\<^L>\\c");
  CHECK(ExpandPatternParts(*SplitPatternPath(pattern), Regex::Case::kIgnored, FolderLinks::kHidden)
            .empty());
  CHECK(ExpandPatternParts(*SplitPatternPath(pattern), Regex::Case::kIgnored,
                           FolderLinks::kListed) == Texts{link + L"\\c"});
}

TEST_CASE("a walk returns the parent entries when asked, and does not climb through them") {
  MakeFolder(WorkPath(L"a\\b"));
  DirIterator walk(WorkPath(L"a"), true, DirIterator::kFolders | DirIterator::kParents);
  for (const wchar_t* path : {L"a\\..", L"a\\b", L"a\\b\\.."}) CHECK(walk.Next() == WorkPath(path));
  CHECK(walk.Next().empty());
}

TEST_CASE("%enum% needs a folder before it and must be the first token") {
  MakeFolder(L"D:\\only");
  CHECK(CGetEnvPath::ExpandEnumPattern(L"D:\\%enum%") == Texts{L"D:\\only"});
  for (const wchar_t* path :
       {L"%enum%\\x", L"t\\%enum%", L"D:\\%a%\\%enum%", L"D:\\none\\%enum%"}) {
    CHECK(CGetEnvPath::ExpandEnumPattern(path).empty());
  }
}

TEST_CASE("sizes on disk and drives") {
  CHECK(RoundUpToCluster(4096, 0) == 0);
  CHECK(RoundUpToCluster(4096, 4096) == 4096);
  CHECK(RoundUpToCluster(4096, (1ULL << 60) + 1) == (1ULL << 60) + 4096);
  CHECK(GetSizeOnDisk(1, L"c:\\x") == GetClusterSize(L"C:\\"));
  CHECK(GetSizeOnDisk(1, L"\\\\server\\x") == 1);
  CHECK(GetFixedDrives() == Texts{L"C:\\", L"D:\\"});
}

UniqueHandle HoldFolder(const std::wstring& path) {
  return UniqueHandle(CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

TEST_CASE("removal takes one file or one empty folder of a held folder, and nothing else") {
  const std::wstring file = MakeFile(WorkPath(L"f\\file"));
  const UniqueHandle work = HoldFolder(WorkPath());
  CHECK_FALSE(RemoveFolderEntry(work.get(), L"f", EntryShape::kFolder));
  CHECK(GetLastError() == ERROR_DIR_NOT_EMPTY);
  UniqueHandle folder = HoldFolder(WorkPath(L"f"));
  CHECK_FALSE(RemoveFolderEntry(folder.get(), L"file", EntryShape::kFolder));
  CHECK_FALSE(RemoveFolderEntry(work.get(), L"f", EntryShape::kFile));
  // The folder itself, or a path that walks on from it, is never a name in it.
  for (const wchar_t* name : {L"", L".", L"..", L"..\\f\\file", L"f\\file", L"*"})
    CHECK_FALSE(RemoveFolderEntry(work.get(), name, EntryShape::kEither));
  {
    const UniqueHandle lock = LockAgainstAll(file);
    CHECK_FALSE(RemoveFolderEntry(folder.get(), L"file", EntryShape::kFile));
    CHECK(GetLastError() == ERROR_SHARING_VIOLATION);
  }
  CHECK(GetFolderEntryFate(folder.get(), L"FILE") == FileFate::kPresent);

  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
  CHECK(RemoveFolderEntry(folder.get(), L"FILE", EntryShape::kFile));
  CHECK(GetFolderEntryFate(folder.get(), L"file") == FileFate::kGone);
  CHECK_FALSE(RemoveFolderEntry(folder.get(), L"file", EntryShape::kFile));
  CHECK(GetLastError() == ERROR_FILE_NOT_FOUND);
  CHECK(GetFolderEntryFate(folder.get(), std::wstring(MAX_PATH, L'x')) == FileFate::kPresent);
  folder.reset();
  SetFileAttributesW(WorkPath(L"f").c_str(), FILE_ATTRIBUTE_READONLY);
  CHECK(RemoveFolderEntry(work.get(), L"f", EntryShape::kFolder));
  CHECK(ListTree(WorkPath()).empty());
}

TEST_CASE("a read-only file with another name stays, and so do the attributes of both") {
  const std::wstring file = MakeFile(WorkPath(L"f\\file"));
  REQUIRE(CreateHardLinkW(WorkPath(L"f\\other name").c_str(), file.c_str(), nullptr));
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  const UniqueHandle folder = HoldFolder(WorkPath(L"f"));
  for (const EntryShape shape : {EntryShape::kFile, EntryShape::kEither}) {
    CHECK_FALSE(RemoveFolderEntry(folder.get(), L"other name", shape));
    CHECK(GetLastError() == ERROR_ACCESS_DENIED);
  }
  for (const wchar_t* name : {L"file", L"other name"}) {
    constexpr DWORD kSet = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
    CHECK((GetFileAttributesW(WorkPath(L"f\\").append(name).c_str()) & kSet) == kSet);
  }
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN);
  CHECK(RemoveFolderEntry(folder.get(), L"other name", EntryShape::kFile));
  CHECK(ListTree(WorkPath(L"f")) == Texts{L"file"});
}

DWORD status_error = ERROR_SUCCESS;
DWORD listing_error = ERROR_SUCCESS;
decltype(&FindFirstFileW) find_first = nullptr;

BOOL WINAPI FailStatus(const wchar_t*, GET_FILEEX_INFO_LEVELS, void*) {
  SetLastError(status_error);
  return FALSE;
}

HANDLE WINAPI FailListing(const wchar_t* search, WIN32_FIND_DATAW* data) {
  if (listing_error == ERROR_SUCCESS) return find_first(search, data);
  SetLastError(listing_error);
  return INVALID_HANDLE_VALUE;
}

TEST_CASE("a file is gone only when it is known to be missing") {
  const std::wstring file = MakeFile(WorkPath(L"pending"));
  const ImportHook status_hook(nullptr, "GetFileAttributesExW", FailStatus);
  const ImportHook listing_hook(nullptr, "FindFirstFileW", FailListing);
  find_first = listing_hook.original<HANDLE WINAPI(const wchar_t*, WIN32_FIND_DATAW*)>();
  const struct {
    DWORD status_error;
    DWORD listing_error;
    FileFate fate;
  } cases[] = {
      {ERROR_ACCESS_DENIED, ERROR_SUCCESS, FileFate::kPresent},
      {ERROR_SHARING_VIOLATION, ERROR_SUCCESS, FileFate::kPresent},
      {ERROR_FILE_NOT_FOUND, ERROR_SUCCESS, FileFate::kOnlyListed},
      {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, FileFate::kPresent},
      {ERROR_FILE_NOT_FOUND, ERROR_NOT_READY, FileFate::kPresent},
      {ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND, FileFate::kGone},
      {ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND, FileFate::kGone},
  };
  for (const auto& test : cases) {
    CAPTURE(test.status_error);
    CAPTURE(test.listing_error);
    status_error = test.status_error;
    listing_error = test.listing_error;
    CHECK(GetFileFate(file) == test.fate);
  }
}

TEST_CASE("a file is created with its folders, once") {
  CHECK(CreateFileWithFolders(WorkPath(L"a\\b\\c")) == S_OK);
  CHECK(CreateFileWithFolders(WorkPath(L"a\\b\\c")) == HRESULT_FROM_WIN32(ERROR_FILE_EXISTS));
  CHECK(CreateFileWithFolders(L"c") == E_INVALIDARG);
}

TEST_CASE("a link that a walk started behind is told from one that came later") {
  MakeFile(WorkPath(L"target\\start\\sub\\file"));
  MakeFolderLink(WorkPath(L"old"), WorkPath(L"target"));
  const SystemOwnedLinks system_links(nullptr);
  LinkWatch watch;
  LinkOwners owners;
  REQUIRE(watch.AcceptLinksOf(WorkPath(L"old\\start\\"), owners));
  {
    LinkGuard guard(watch);
    const std::wstring path = WorkPath(L"OLD\\start\\sub\\file");
    const FolderHold held = guard.HoldFolderOf(path);
    CHECK(held.way == FolderHold::Way::kHeld);
    CHECK(held.name == L"file");
  }

  REQUIRE(MoveFileW(WorkPath(L"target\\start").c_str(), WorkPath(L"moved").c_str()));
  MakeFolderLink(WorkPath(L"target\\start"), WorkPath(L"moved"));
  LinkGuard guard(watch);
  using enum FolderHold::Way;
  CHECK(guard.HoldFolderOf(WorkPath(L"old\\start\\sub\\file")).way == kBehindNewLink);
  CHECK(guard.HoldFolderOf(WorkPath(L"old\\start\\sub\\other")).way == kBehindNewLink);
  CHECK(guard.HoldFolderOf(WorkPath(L"old\\start")).way == kHeld);
  CHECK(guard.HoldFolderOf(WorkPath(L"old\\gone\\file")).way == kMissing);
  CHECK(guard.HoldFolderOf(L"C:\\t").way == kHeld);
  CHECK(guard.HoldFolderOf(L"t").way == kUnheld);
}

}  // namespace

}  // namespace zjunksweep

/*
 * Sets up and inspects real files for tests by two routes: ordinary Win32 calls, and Linux system
 * calls for what Wine does slowly or not at all. Paths taking the second route first go through
 * `ToUnixPath`, so those helpers work only under Wine. The `Make` functions build on each other,
 * with `MakeFolder` at the bottom and `MakeFile` as the one Win32 writer. A step that fails ends
 * in `Require`, which throws with the path and the last error. `FullDisk` and `BriefLock` instead
 * disturb file access for as long as they live.
 */
#include "support/files.h"

#include <shlobj.h>

#include <algorithm>

#include "core/files/dir_iterator.h"
#include "core/files/file_io.h"
#include "core/files/file_status.h"
#include "core/files/path_text.h"
#include "core/formats/tq_dat_lib.h"
#include "core/platform/modules.h"
#include "core/text/strings.h"
#include "core/threads/member_thread.h"
#include "support/fixture.h"
#include "support/sealing.h"

namespace zjunksweep {
namespace {

// The converter is an export that only Wine's kernel32 has, hence the lookup at run time instead
// of a normal import. On Windows itself this throws.
std::string ToUnixPath(const std::wstring& path) {
  const auto convert = FindExport<char*(__cdecl*)(const wchar_t*)>(GetModuleHandleW(L"kernel32"),
                                                                   "wine_get_unix_file_name");
  const char* unix_path = convert != nullptr ? convert(path.c_str()) : nullptr;
  Require(unix_path != nullptr, path);
  return unix_path;
}

// The numbers are those of the 32-bit x86 system call table, which `int $0x80` uses. The 64-bit
// table numbers the same calls differently.
enum class LinuxCall {
  kWrite = 4,
  kClose = 6,
  kCreate = 8,
  kUnlink = 10,
  kRename = 38,
  kSymlink = 83
};

// Goes past Wine, to the kernel underneath it. A failure is negative.
int CallLinux(LinuxCall call, auto first, auto second, int third = 0) {
  // The register that carries the call's number in also carries the result out, hence one variable
  // for both.
  int result = static_cast<int>(call);
  // The "memory" clobber makes the compiler store pending writes first. Without it, the text
  // behind a pointer argument might not be in memory yet when the kernel reads it.
  asm volatile("int $0x80" : "+a"(result) : "b"(first), "c"(second), "d"(third) : "memory");
  return result;
}

}  // namespace

std::wstring WorkPath(std::wstring_view relative_path) {
  // An empty path gives "C:\t\work" without a trailing backslash, and "a\b" gives "C:\t\work\a\b".
  return Concat(L"C:\\t\\work", relative_path.empty() ? L"" : L"\\", relative_path);
}

std::wstring MakeFolder(const std::wstring& path) {
  if (IsExistingFolder(path)) return path;
  // The result is ignored on purpose: the check below asks only whether the folder is there, so
  // one that somebody else made in the meantime counts as success.
  SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
  Require(IsExistingFolder(path), path);
  return path;
}

std::wstring MakeFile(const std::wstring& path, std::string_view bytes) {
  MakeFolder(GetParentFolder(path));
  // An existing file is emptied and written anew, so a second call for the same path replaces the
  // contents.
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  Require(file && WriteFile(file.get(), bytes.data(), bytes.size(), &written, nullptr), path);
  return path;
}

std::wstring MakeContainer(const std::wstring& path, std::string_view text) {
  return MakeFile(path, EncodeContainer(TqDatLibEncodeParam3(1, 0, text).GetEncodeParam()));
}

std::wstring MakeSealedFile(const std::wstring& path, std::string_view payload) {
  return MakeFile(path, SealBytes(payload));
}

// Before it creates a file, Wine searches the whole folder for the name in other cases of letters.
void MakeManyFiles(std::span<const std::wstring> paths) {
  constexpr int kMode = 0644;
  std::wstring folder;
  std::string unix_folder;
  for (const std::wstring& path : paths) {
    // The folder is made and converted only when the parent changes. For a\1, a\2, b\1 that
    // happens twice; for a\1, b\1, a\2 it happens three times.
    if (std::wstring parent = GetParentFolder(path); parent != folder) {
      folder = std::move(parent);
      unix_folder = ToUnixPath(MakeFolder(folder)) + '/';
    }
    // Only the folder went through Wine's conversion. The file's name is appended as UTF-8, so
    // Wine never looks it up.
    const std::string unix_path = unix_folder + WideToUtf8String(GetFileNameOfPath(path));
    const int file = CallLinux(LinuxCall::kCreate, unix_path.c_str(), kMode);
    // The descriptor is checked before it is used, and the write must report exactly one byte.
    // `third` is the count here, while for the creation above `second` was the mode.
    Require(file >= 0 && CallLinux(LinuxCall::kWrite, file, +"x", 1) == 1, path);
    CallLinux(LinuxCall::kClose, file, 0);
  }
}

// Wine cannot make links.
std::wstring MakeFolderLink(const std::wstring& path, const std::wstring& target) {
  // The parent must exist before `ToUnixPath` converts the link's path, and the target is made
  // before the link, so the link never dangles.
  MakeFolder(GetParentFolder(path));
  const std::string link_name = ToUnixPath(path);
  const std::string target_name = ToUnixPath(MakeFolder(target));
  const int result = CallLinux(LinuxCall::kSymlink, target_name.c_str(), link_name.c_str());
  // Success is judged twice: by the kernel's result and by what Wine then shows for the path
  // through Win32.
  Require(result == 0 && IsFolderLink(GetFileAttributesW(path.c_str())), path);
  return path;
}

void RepointFolderLink(const std::wstring& path, const std::wstring& target) {
  // Unlinking removes the link and leaves its target alone. Linux refuses to unlink a real folder,
  // so `path` must be a link, or this throws.
  Require(CallLinux(LinuxCall::kUnlink, ToUnixPath(path).c_str(), 0) == 0, path);
  MakeFolderLink(path, target);
}

void ExchangeHeldFolderForLink(const std::wstring& path, const std::wstring& away,
                               const std::wstring& target) {
  // Both names are converted before the rename, while `path` still leads to the folder. For `away`
  // only the parent is converted, since the last part does not exist yet. Nothing here makes that
  // parent, so it must be there already.
  const std::string unix_path = ToUnixPath(path);
  const std::string unix_away =
      ToUnixPath(GetParentFolder(away)) + '/' + WideToUtf8String(GetFileNameOfPath(away));
  // The kernel renames a folder regardless of open handles, which stay with the moved folder,
  // while the path soon leads to the link.
  Require(CallLinux(LinuxCall::kRename, unix_path.c_str(), unix_away.c_str()) == 0, path);
  MakeFolderLink(path, target);
}

std::string ReadBytes(const std::wstring& path) {
  // A test that watches a file must not keep the library from replacing it.
  return ReadWholeFile(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE).value_or("");
}

std::vector<std::wstring> ReadLines(const std::wstring& path) {
  // "a\r\nb\r\n" becomes "a\nb\n" and splits into "a", "b" and an empty piece, which is dropped
  // below. Only one such piece goes, so a blank line at the end of the text still shows.
  auto lines = SplitTextAtChar(ReplaceAll(Utf8ToWide(ReadBytes(path)), L"\r\n", L"\n"), L'\n');
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::wstring> ListTree(const std::wstring& folder) {
  std::vector<std::wstring> paths;
  DirIterator entries(folder, true, DirIterator::kFiles | DirIterator::kFolders);
  for (std::wstring path; !(path = entries.Next()).empty();) {
    // Cuts the folder's own length off the front: for "C:\a", the entry "C:\a\b\c" leaves "\b\c"
    // and then "b\c".
    paths.emplace_back(TrimLeft(path.substr(folder.size()), L"\\"));
  }
  std::ranges::sort(paths);
  return paths;
}

void SetAgeInMinutes(const std::wstring& path, int64_t minutes) {
  // Backup semantics let this open folders as well as files.
  const UniqueHandle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  const FILETIME time = SecondsToFileTime(NowSeconds() - minutes * kSecondsPerMinute);
  // The null leaves the creation time as it is.
  Require(file && SetFileTime(file.get(), nullptr, &time, &time), path);
}

// The handle is the lock, so whoever owns it decides when it ends. Throws if the file cannot be
// opened.
UniqueHandle LockAgainstAll(const std::wstring& path) {
  UniqueHandle file = OpenFileForReading(path, 0);
  Require(static_cast<bool>(file), path);
  return file;
}

namespace {

// Must match the signature of `WriteFile`, since the library calls it through its import slot. The
// real function is reached through this module's own import, so the hook belongs on another
// module; on this one the call would come straight back.
BOOL WINAPI FailAsOnFullDisk(HANDLE file, const void* bytes, DWORD size, DWORD* written,
                             OVERLAPPED* position) {
  if (position != nullptr) return WriteFile(file, bytes, size, written, position);
  if (written != nullptr) *written = 0;
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}

}  // namespace

FullDisk::FullDisk(HMODULE library) : hook_(library, "WriteFile", FailAsOnFullDisk) {}

// The members are initialised in the order of their declaration, so the file is locked and the
// time is set before the thread that uses both starts. The lock therefore holds already when the
// constructor returns.
BriefLock::BriefLock(const std::wstring& path, DWORD milliseconds)
    : lock_(LockAgainstAll(path)), milliseconds_(milliseconds), thread_(StartMemberThread(*this)) {
  Require(static_cast<bool>(thread_), L"the thread of a brief lock");
}

// Waits before the members are destroyed, because `Run` still uses them. Ending the object early
// does not shorten the lock.
BriefLock::~BriefLock() { JoinThread(thread_); }

void BriefLock::Run() {
  Sleep(milliseconds_);
  lock_.reset();
}

}  // namespace zjunksweep

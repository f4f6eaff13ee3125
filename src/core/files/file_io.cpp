#include "core/files/file_io.h"

#include <shlobj.h>

#include <algorithm>
#include <utility>

#include "core/files/folder_listing.h"
#include "core/files/path_text.h"
#include "core/platform/clock.h"
#include "core/text/letter_case.h"
#include "core/threads/critical_section.h"

namespace zjunksweep {
namespace {

// The file, still open, when all the bytes are in it.
UniqueHandle WriteNewFile(const std::wstring& path, std::string_view bytes) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (!file || !WriteFile(file.get(), bytes.data(), bytes.size(), &written, nullptr) ||
      written != bytes.size()) {
    return {};
  }
  return file;
}

bool WriteDurableFile(const std::wstring& path, std::string_view bytes) {
  const UniqueHandle file = WriteNewFile(path, bytes);
  return file && FlushFileBuffers(file.get());
}

// Whether `name` is that of a temporary file of the file `own_name`, written by some thread.
bool IsTemporaryName(std::wstring_view name, std::wstring_view own_name) {
  constexpr std::wstring_view kEnd = L".tmp";
  if (!StartsWithNoCase(name, own_name) || !EndsWithNoCase(name, kEnd)) return false;
  name.remove_prefix(own_name.size());
  if (name.size() < kEnd.size() + 2 || name.front() != L'.') return false;
  const std::wstring_view thread_id = name.substr(1, name.size() - 1 - kEnd.size());
  return std::ranges::all_of(thread_id, [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// A writer has its temporary file for a moment only, so one untouched for this long was left by a
// writer that was killed. One written later, or dated in the future, may be another process's.
constexpr int64_t kLeftTemporaryAge = 10 * kSecondsPerMinute * kTicksPerSecond;

// What the writers of a host that was killed left beside the file.
void RemoveLeftTemporaries(const std::wstring& path) {
  const std::wstring_view own_name = PathFileName(path);
  const std::wstring folder = GetParentFolder(path);
  const uint64_t now = NowTicks();
  for (const FolderEntry& entry : FolderListing(path + L".*.tmp")) {
    const uint64_t written = ToTicks(entry.ftLastWriteTime);
    if (!entry.is_folder() && IsTemporaryName(entry.name(), own_name) && written < now &&
        now - written > kLeftTemporaryAge) {
      DeleteFileW(AppendPathName(folder, entry.name()).c_str());
    }
  }
}

// Writers in this process wait for each other while they save.
CriticalSection replace_lock;

// A scanner of files, or a reader that does not share deletion, holds a file for a moment only.
constexpr DWORD kHolderPatienceMilliseconds = 2000;
constexpr DWORD kHolderRetryMilliseconds = 20;

bool IsHeldByOther(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

// Tries again while another holds the file, for a while. The last error is that of the last try.
template <typename Attempt>
bool RetryWhileHeld(Attempt attempt) {
  for (DWORD waited = 0;; waited += kHolderRetryMilliseconds) {
    if (attempt()) return true;
    const DWORD error = GetLastError();
    if (!IsHeldByOther(error) || waited >= kHolderPatienceMilliseconds) return false;
    Sleep(kHolderRetryMilliseconds);
    SetLastError(error);
  }
}

std::optional<std::string> ReadOpenFile(const UniqueHandle& file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxWholeFileSize) return std::nullopt;
  std::string bytes(size.LowPart, '\0');
  DWORD read = 0;
  if (!ReadFile(file.get(), bytes.data(), size.LowPart, &read, nullptr) || read != size.LowPart)
    return std::nullopt;
  return bytes;
}

}  // namespace

UniqueHandle OpenFileForReading(const std::wstring& path, DWORD share_mode) {
  return UniqueHandle(CreateFileW(path.c_str(), GENERIC_READ, share_mode, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::optional<std::string> ReadWholeFile(const std::wstring& path, DWORD share_mode) {
  const UniqueHandle file = OpenFileForReading(path, share_mode);
  return file ? ReadOpenFile(file) : std::nullopt;
}

SharedRead ReadSharedFile(const std::wstring& path, std::string& bytes) {
  UniqueHandle file;
  if (!RetryWhileHeld([&] {
        file = OpenFileForReading(path, FILE_SHARE_READ | FILE_SHARE_DELETE);
        return static_cast<bool>(file);
      })) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? SharedRead::kMissing
                                                                          : SharedRead::kUnreadable;
  }
  auto read = ReadOpenFile(file);
  if (!read) return SharedRead::kUnreadable;
  bytes = std::move(*read);
  return SharedRead::kRead;
}

bool ReplaceFileContents(const std::wstring& path, std::string_view bytes) {
  const ScopedLock lock(replace_lock);
  RemoveLeftTemporaries(path);
  // Of two writers at once, each replaces the file with a whole one of its own.
  const std::wstring temporary = path + L'.' + std::to_wstring(GetCurrentThreadId()) + L".tmp";
  if (WriteDurableFile(temporary, bytes) && MoveOverFile(temporary, path)) return true;
  DeleteFileW(temporary.c_str());
  return false;
}

bool MoveOverFile(const std::wstring& from, const std::wstring& to) {
  return RetryWhileHeld([&] {
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  });
}

HRESULT CreateFileWithFolders(const std::wstring& path) {
  if (path.find(L'\\') == std::wstring::npos) return E_INVALIDARG;
  const std::wstring folder = GetParentFolder(path);
  const int error = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  if (error != ERROR_SUCCESS && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
    return HRESULT_FROM_WIN32(error);
  }
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  return file ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

}  // namespace zjunksweep

#include "core/log/log_file.h"

#include "core/platform/win32.h"

#include <atomic>

#include "core/files/path_text.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "core/platform/unique_resource.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

HANDLE log_file = nullptr;
std::atomic<HANDLE> log_mutex = nullptr;

// Null for as long as it cannot be created; appends then go unlocked.
HANDLE InitLogMutex() {
  if (log_mutex == nullptr) {
    const std::wstring name = L"Global\\" + ReplaceAll(GetLogFilePath(), L"\\", L"/");
    UniqueHandle created(CreateMutexW(nullptr, FALSE, name.c_str()));
    HANDLE none = nullptr;
    if (log_mutex.compare_exchange_strong(none, created.get())) created.release();
  }
  return log_mutex;
}

class [[nodiscard]] ScopedLogMutex {
 public:
  ScopedLogMutex() { WaitForSingleObject(mutex_, INFINITE); }
  ScopedLogMutex(const ScopedLogMutex&) = delete;
  ScopedLogMutex& operator=(const ScopedLogMutex&) = delete;
  ~ScopedLogMutex() { ReleaseMutex(mutex_); }

 private:
  HANDLE mutex_ = InitLogMutex();
};

bool IsLogFileTooLarge(HANDLE file) {
  constexpr LONGLONG kLargestKeptSize = 10 << 20;
  LARGE_INTEGER size{};
  return GetFileSizeEx(file, &size) && size.QuadPart > kLargestKeptSize;
}

}  // namespace

std::wstring GetLogFilePath() {
  const std::wstring folder = HostPath(L"log");
  const std::wstring library = GetModulePath(ThisModule());
  if (library.empty() || !IsAbsolutePath(folder)) return {};
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return {};
  return AppendPathName(folder, GetFileNameOfPath(library)) + L".log";
}

bool OpenLogFile() {
  const std::wstring path = GetLogFilePath();
  if (path.empty()) return false;
  const ScopedLogMutex lock;
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  if (IsLogFileTooLarge(file.get())) SetEndOfFile(file.get());
  log_file = file.release();
  return true;
}

void AppendToLogFile(std::string_view record) {
  const ScopedLogMutex lock;
  OVERLAPPED at_end{};
  at_end.Offset = at_end.OffsetHigh = MAXDWORD;
  DWORD written = 0;
  WriteFile(log_file, record.data(), record.size(), &written, &at_end);
}

}  // namespace zjunksweep

// The log: `log\<library>.log` beside the host's executable, shared by every process that loads the
// library from there.
//
//   ZLOG(kWarning) << L"DeleteFile failed, Path: " << path << L" Err: " << error;
//
// Nothing is formatted for a record below the threshold, and the thread's last error is the same
// before, inside and after the statement.
#pragma once

#include "core/platform/win32.h"

#include <concepts>
#include <string>
#include <string_view>

namespace zjunksweep {

enum class LogLevel { kInfo = 0, kWarning = 1, kError = 2, kFatal = 3 };

// Opens the log at its first use, and tries again for as long as that fails.
bool IsLogEnabled(LogLevel level);

// One record, written when it is destroyed. A fatal one then ends the process.
class LogMessage {
 public:
  LogMessage(LogLevel level, std::string_view source_file, int line);
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;
  ~LogMessage();

  LogMessage& operator<<(std::wstring_view text);
  LogMessage& operator<<(wchar_t character) { return *this << std::wstring_view(&character, 1); }
  LogMessage& operator<<(std::integral auto number) { return *this << std::to_wstring(+number); }

 private:
  void WriteHeader(std::string_view source_file, int line);

  DWORD last_error_ = GetLastError();
  LogLevel level_;
  std::wstring text_;
};

}  // namespace zjunksweep

// A loop and not an `if`, so that a following `else` cannot attach to it.
#define ZLOG(level)                                                                       \
  for (bool zlog_on = ::zjunksweep::IsLogEnabled(::zjunksweep::LogLevel::level); zlog_on; \
       zlog_on = false)                                                                   \
  ::zjunksweep::LogMessage(::zjunksweep::LogLevel::level, __FILE__, __LINE__)

#include "core/log/log.h"

#include <atomic>
#include <iterator>

#include "core/log/log_file.h"
#include "core/platform/clock.h"
#include "core/platform/dll_edge.h"
#include "core/platform/scope_exit.h"
#include "core/registry/reg_key.h"
#include "core/text/encoding.h"

namespace zjunksweep {
namespace {

enum class LogState { kClosed, kOpening, kReady };

std::atomic<LogState> state = LogState::kClosed;
LogLevel threshold = LogLevel::kWarning;

LogLevel LoadLogLevel() {
  using enum LogLevel;
  constexpr LogLevel kThresholds[] = {kInfo, kWarning, kError, kError};
  const auto value = RegQueryStringValue(HKEY_LOCAL_MACHINE, kSysoptKey, L"LogLevel");
  const auto number = value ? value->Number() : std::nullopt;
  return number && *number < std::size(kThresholds) ? kThresholds[*number] : kWarning;
}

// Of several first callers one opens the log, and the others wait for its outcome.
bool InitLog() {
  const ScopeExit keep_last_error([error = GetLastError()] { SetLastError(error); });
  LogState seen = LogState::kClosed;
  if (state.compare_exchange_strong(seen, LogState::kOpening)) {
    const bool opened = GuardEdge(false, [] {
      threshold = LoadLogLevel();
      return OpenLogFile();
    });
    state = opened ? LogState::kReady : LogState::kClosed;
  }
  while (state == LogState::kOpening) Sleep(0);
  return state == LogState::kReady;
}

const wchar_t* GetLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::kInfo: return L"INFO";
    case LogLevel::kWarning: return L"WARNING";
    case LogLevel::kError: return L"ERROR";
    case LogLevel::kFatal: return L"FATAL";
  }
  return L"UNKNOWN";
}

}  // namespace

bool IsLogEnabled(LogLevel level) {
  return (state == LogState::kReady || InitLog()) && level >= threshold;
}

LogMessage::LogMessage(LogLevel level, std::string_view source_file, int line) : level_(level) {
  WriteHeader(source_file, line);
  SetLastError(last_error_);
}

LogMessage::~LogMessage() {
  GuardEdge([&] { AppendToLogFile(WideToUtf8String(text_ + L"\r\n")); });
  if (level_ == LogLevel::kFatal) ExitProcess(1);
  SetLastError(last_error_);
}

LogMessage& LogMessage::operator<<(std::wstring_view text) {
  text_ += text;
  return *this;
}

void LogMessage::WriteHeader(std::string_view source_file, int line) {
  constexpr size_t kLongestStart = 48;
  const SYSTEMTIME now = LocalNow();
  wchar_t start[kLongestStart];
  wsprintfW(start, L"[%-5u|%02u-%02u %02u:%02u:%02u|%7s|", GetCurrentThreadId(), now.wMonth,
            now.wDay, now.wHour, now.wMinute, now.wSecond, GetLevelName(level_));
  *this << start << Utf8ToWide(source_file.substr(source_file.find_last_of("\\/") + 1)) << L':'
        << line << L"] ";
}

}  // namespace zjunksweep

#include "core/log/log.h"

#include "core/log/log_file.h"
#include "core/platform/host_paths.h"
#include "core/text/regex.h"
#include "support/files.h"
#include "support/library.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

constexpr size_t kTenMegabytes = 10 << 20;

TEST_CASE("a record has its header, is UTF-8 and leaves the last error alone") {
  SetLastError(1234);
  ZLOG(kInfo) << L"dropped";
  ZLOG(kWarning) << L"缓存 " << GetLastError() << L' ' << -5 << true;
  CHECK(GetLastError() == 1234);
  LogMessage(static_cast<LogLevel>(7), "a/b\\c.src", 212) << L"x";
  LogMessage(LogLevel::kInfo, "c.src", 1) << L"y";

  const std::wstring start = LR"(\[[\d ]{5}\|\d\d-\d\d \d\d:\d\d:\d\d\|)";
  const std::wstring log = Utf8ToWide(ReadBytes(HostPath(L"log\\win7.exe.log")));
  CAPTURE(log);
  CHECK(Regex(L"^" + start + LR"(WARNING\|log_test\.cpp:\d+\] 缓存 1234 -51\r\n)" + start +
                  LR"(UNKNOWN\|c\.src:212\] x\r\n)" + start + LR"(   INFO\|c\.src:1\] y\r\n$)",
              Regex::Case::kSensitive)
            .Search(log));
}

TEST_CASE("log level 0 admits INFO, and a log of 10 MiB is kept") {
  const SuiteKey suite;
  suite.SetLogLevel(0);
  MakeFile(GetLogFilePath(), std::string(kTenMegabytes, 'x'));
  ZLOG(kInfo) << L"kept";
  CHECK(ReadBytes(GetLogFilePath()).size() > kTenMegabytes);
}

TEST_CASE("log level 3 admits ERROR only, and a larger log starts afresh") {
  const SuiteKey suite;
  suite.SetLogLevel(3);
  MakeFile(GetLogFilePath(), std::string(kTenMegabytes + 1, 'x'));
  ZLOG(kWarning) << L"dropped";
  ZLOG(kError) << L"kept";
  CHECK(ReadLog() == Texts{L"kept"});
}

TEST_CASE("a log that cannot be opened is tried again, and appends follow other writers") {
  {
    const UniqueHandle lock = LockAgainstAll(MakeFile(GetLogFilePath(), ""));
    ZLOG(kWarning) << L"lost";
  }
  ZLOG(kWarning) << L"one";
  const UniqueHandle other(CreateFileW(GetLogFilePath().c_str(), FILE_APPEND_DATA,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       0, nullptr));
  DWORD written = 0;
  WriteFile(other.get(), "two\r\n", 5, &written, nullptr);
  ZLOG(kWarning) << L"three";
  CHECK(ReadLog() == Texts{L"one", L"two", L"three"});
}

}  // namespace

}  // namespace zjunksweep

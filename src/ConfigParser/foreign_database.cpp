#include "ConfigParser/foreign_database.h"

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/files/file_io.h"
#include "core/files/file_status.h"
#include "core/formats/sqlite.h"
#include "core/platform/clock.h"
#include "core/text/encoding.h"

namespace zjunksweep {
namespace {

constexpr uint32_t kLongestQueryMilliseconds = 5000;
constexpr int kStepsBetweenClockReads = 100;
constexpr int kLongestValueBytes = 1 << 20;
constexpr int64_t kMostBytesOfViews = 8 << 10;

enum class Journal { kRollback, kWriteAhead };

// Nothing for a file that is no database. Given an empty one, SQLite would delete its journals.
std::optional<Journal> ReadJournalKind(const std::wstring& path) {
  constexpr std::string_view kMagic = "SQLite format 3";
  constexpr size_t kReadVersionOffset = 19;
  constexpr char kWriteAheadVersion = 2;
  const UniqueHandle file = OpenFileForReading(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
  char header[kReadVersionOffset + 1] = {};
  DWORD read = 0;
  if (!file || !ReadFile(file.get(), header, sizeof header, &read, nullptr) ||
      !std::string_view(header, read).starts_with(kMagic)) {
    return std::nullopt;
  }
  return header[kReadVersionOffset] == kWriteAheadVersion ? Journal::kWriteAhead
                                                          : Journal::kRollback;
}

// Even a reader creates a write-ahead log and its index, and cannot remove them again. So an index
// is only ever read, and a file without its log, which no program has open, is read as it lies.
std::wstring MakeUri(const std::wstring& path, Journal journal) {
  constexpr std::wstring_view kHexDigits = L"0123456789ABCDEF";
  std::wstring uri = L"file:";
  for (const unsigned char byte : WideToUtf8String(path)) {
    uri += {L'%', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
  }
  const bool lacks_its_log = journal == Journal::kWriteAhead && !PathExists(path + L"-wal");
  return uri + (lacks_its_log ? L"?immutable=1" : L"?readonly_shm=1");
}

// SQLite follows views into views by recursion, for as long as their definitions go on.
bool MayNestTooDeeply(const SqliteDatabase& database, const std::string& query) {
  SqliteStatement views = database.Prepare(
      "SELECT max(instr(lower(?), lower(name))) AND total(length(CAST(sql AS BLOB))) > ? "
      "FROM sqlite_master WHERE type LIKE 'view'");
  views.Bind(query).Bind(kMostBytesOfViews);
  return views.Next() != SqliteStatement::Step::kRow || views.ColumnInt(0) != 0;
}

int IsOverdue(void* stopwatch) {
  return static_cast<Stopwatch*>(stopwatch)->ElapsedMilliseconds() > kLongestQueryMilliseconds;
}

}  // namespace

std::wstring QueryForeignDatabase(const std::wstring& path, const std::string& query) {
  const auto journal = ReadJournalKind(path);
  if (!journal) return {};
  Stopwatch stopwatch;
  const SqliteDatabase database(MakeUri(path, *journal), SqliteDatabase::Mode::kReadOnlyUri);
  if (!database) return {};
  sqlite3_progress_handler(database.get(), kStepsBetweenClockReads, IsOverdue, &stopwatch);
  if (MayNestTooDeeply(database, query)) return {};
  sqlite3_limit(database.get(), SQLITE_LIMIT_LENGTH, kLongestValueBytes);

  SqliteStatement statement = database.Prepare(query);
  if (statement.Next() != SqliteStatement::Step::kRow) return {};
  return Utf8ToWide(statement.ColumnBytes(0).value_or(""));
}

}  // namespace zjunksweep

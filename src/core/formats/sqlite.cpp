/*
 * Wraps SQLite connections, statements and transactions in owners that release them. A database
 * prepares statements; a statement is bound, stepped and read, and remembers a failed bind until
 * it is run. A statement that could not be prepared is an empty owner whose steps fail, so callers
 * may check only the final result. The first database made also initializes SQLite.
 */
#include "core/formats/sqlite.h"

#include <sqlite3.h>

#include "core/text/encoding.h"

namespace zjunksweep {
namespace {

// A null pointer would bind NULL.
const char* NonNull(std::string_view bytes) { return bytes.empty() ? "" : bytes.data(); }

int ToOpenFlags(SqliteDatabase::Mode mode) {
  switch (mode) {
    case SqliteDatabase::Mode::kCreate: return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    case SqliteDatabase::Mode::kReadOnlyUri: return SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    case SqliteDatabase::Mode::kReadOnly: break;
  }
  return SQLITE_OPEN_READONLY;
}

// SQLite keeps locks and memory until it is shut down, which must happen before we are unloaded.
struct SqliteLibrary {
  SqliteLibrary() {
    sqlite3_initialize();
    // The views of another program's file can multiply while a query is prepared, which nothing
    // interrupts. They must not take the memory of the host.
    constexpr int64_t kMostHeapBytes = 256 << 20;
    // The limit is 268435456 bytes for all connections together. An allocation beyond it fails,
    // and so does the operation that needed it.
    sqlite3_hard_heap_limit64(kMostHeapBytes);
  }
  ~SqliteLibrary() { sqlite3_shutdown(); }
};

}  // namespace

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqliteStatement& SqliteStatement::Bound(int result) {
  // One failure sticks, so a chain of binds needs no check in between.
  bind_failed_ |= result != SQLITE_OK;
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int64_t number) {
  // SQLite numbers parameters from 1, so the count is raised before it is used.
  return Bound(sqlite3_bind_int64(statement_.get(), ++bound_count_, number));
}

SqliteStatement& SqliteStatement::Bind(std::string_view utf8) {
  // SQLITE_TRANSIENT has the bytes copied before the call returns, so the view may end right
  // after.
  return Bound(sqlite3_bind_text64(statement_.get(), ++bound_count_, NonNull(utf8), utf8.size(),
                                   SQLITE_TRANSIENT, SQLITE_UTF8));
}

SqliteStatement& SqliteStatement::BindBlob(std::string_view bytes) {
  return Bound(sqlite3_bind_blob64(statement_.get(), ++bound_count_, NonNull(bytes), bytes.size(),
                                   SQLITE_TRANSIENT));
}

SqliteStatement& SqliteStatement::BindNull() {
  return Bound(sqlite3_bind_null(statement_.get(), ++bound_count_));
}

SqliteStatement::Step SqliteStatement::Next() {
  // Stepping after a failed bind would run the statement with NULL or an older value in that
  // parameter.
  if (!statement_ || bind_failed_) return Step::kFailed;
  switch (sqlite3_step(statement_.get())) {
    case SQLITE_ROW: return Step::kRow;
    case SQLITE_DONE: return Step::kDone;
    default: return Step::kFailed;
  }
}

bool SqliteStatement::Run() {
  // A statement that yields a row counts as failed here, and is stepped no further.
  const bool done = Next() == Step::kDone;
  // A reset keeps the bound values, so a parameter that is not bound again has its old one in the
  // next run.
  sqlite3_reset(statement_.get());
  bound_count_ = 0;
  bind_failed_ = false;
  return done;
}

int64_t SqliteStatement::ColumnInt(int column) const {
  return sqlite3_column_int64(statement_.get(), column);
}

std::optional<std::string> SqliteStatement::ColumnBytes(int column) const {
  sqlite3_stmt* const statement = statement_.get();
  // The type is asked for first, because it is undefined once a value has been converted.
  const int type = sqlite3_column_type(statement, column);
  if (type == SQLITE_NULL) return std::nullopt;
  // Asked for as a blob, the text of a UTF-16 database would not be converted.
  const void* bytes = type == SQLITE_BLOB ? sqlite3_column_blob(statement, column)
                                          : sqlite3_column_text(statement, column);
  // A blob of length zero comes back as a null pointer.
  if (bytes == nullptr) return std::string();
  // The length is asked for after the conversion, which can change it: "ab" takes 4 bytes in
  // UTF-16 and 2 in UTF-8.
  return std::string(static_cast<const char*>(bytes), sqlite3_column_bytes(statement, column));
}

// With statements left, this form puts off the closing until the last is finalized, so a statement
// may outlive its database object.
void SqliteDatabase::Closer::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }

SqliteDatabase::SqliteDatabase(const std::wstring& path, Mode mode) {
  // Finished before this object is, so a database with static lifetime is destroyed before SQLite
  // is shut down.
  static const SqliteLibrary library;
  sqlite3* connection = nullptr;
  const int result =
      sqlite3_open_v2(WideToUtf8String(path).c_str(), &connection, ToOpenFlags(mode), nullptr);
  // SQLite usually hands out a connection even when opening fails, and that one must be closed
  // too. It is therefore owned before the result is looked at.
  connection_.reset(connection);
  if (result != SQLITE_OK) connection_.reset();
}

SqliteStatement SqliteDatabase::Prepare(const std::string& sql) const {
  sqlite3_stmt* statement = nullptr;
  // The statement stays null on an error, and also for a text that holds only blanks or comments.
  if (connection_) sqlite3_prepare_v2(get(), sql.c_str(), -1, &statement, nullptr);
  return SqliteStatement(statement);
}

// IMMEDIATE asks for the write lock at once, so a competing writer shows here and not halfway
// through the changes. The database must outlive the transaction.
SqliteTransaction::SqliteTransaction(const SqliteDatabase& database)
    : database_(database), open_(database.Execute("BEGIN IMMEDIATE")) {}

SqliteTransaction::~SqliteTransaction() {
  if (open_) database_.Execute("ROLLBACK");
}

bool SqliteTransaction::Commit() {
  // After a failed commit the transaction still counts as open, so the caller may try again or
  // leave the rollback to the destructor.
  if (!open_ || !database_.Execute("COMMIT")) return false;
  open_ = false;
  return true;
}

}  // namespace zjunksweep

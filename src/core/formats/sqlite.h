// Owners of SQLite's objects. Every operation fails on one that could not be made.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zjunksweep {

class SqliteStatement {
 public:
  enum class Step { kRow, kDone, kFailed };

  explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
  explicit operator bool() const { return statement_ != nullptr; }

  // Each fills the next parameter with a copy. A failure shows at the next step.
  SqliteStatement& Bind(int64_t number);
  SqliteStatement& Bind(std::string_view utf8);
  SqliteStatement& BindBlob(std::string_view bytes);
  SqliteStatement& BindNull();

  Step Next();
  // Steps a statement that yields no rows, and readies it for new parameters.
  bool Run();

  int64_t ColumnInt(int column) const;
  // The bytes of a text or blob; nothing for NULL.
  std::optional<std::string> ColumnBytes(int column) const;

 private:
  struct Finalizer {
    void operator()(sqlite3_stmt* statement) const;
  };

  SqliteStatement& Bound(int result);

  std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
  int bound_count_ = 0;
  bool bind_failed_ = false;
};

class SqliteDatabase {
 public:
  // With `kReadOnlyUri` the path is a "file:" name in SQLite's own syntax.
  enum class Mode { kReadOnly, kReadOnlyUri, kCreate };

  // A damaged file opens, and fails its first statement.
  SqliteDatabase(const std::wstring& path, Mode mode);
  explicit operator bool() const { return connection_ != nullptr; }

  sqlite3* get() const { return connection_.get(); }
  // Prepares the first statement of the text.
  SqliteStatement Prepare(const std::string& sql) const;
  bool Execute(const std::string& sql) const { return Prepare(sql).Run(); }

 private:
  struct Closer {
    void operator()(sqlite3* connection) const;
  };

  std::unique_ptr<sqlite3, Closer> connection_;
};

// Rolls back unless it is committed.
class [[nodiscard]] SqliteTransaction {
 public:
  explicit SqliteTransaction(const SqliteDatabase& database);
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  ~SqliteTransaction();

  explicit operator bool() const { return open_; }
  bool Commit();

 private:
  const SqliteDatabase& database_;
  bool open_;
};

}  // namespace zjunksweep

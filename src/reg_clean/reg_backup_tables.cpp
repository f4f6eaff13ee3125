/*
 * Keeps the backups of registry cleans in four SQLite tables, all keyed by the run's id:
 * `headinfo` lists the runs, `datainfo` holds keys and values, `keysecurity` access lists and
 * `keyname` real key names. A writer calls `Create`, then adds the head, the access rows and the
 * rows of an item within one transaction from `Lock`. A restore visits the rows in the order in
 * which they were added, joins the real names to them in memory, and then deletes the run. Methods
 * that change several tables do not commit by themselves, `Create` excepted, so a false result
 * must keep the caller from committing.
 */
#include "reg_clean/reg_backup_tables.h"

#include "core/registry/root_names.h"
#include "core/text/encoding.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

using Step = SqliteStatement::Step;

// Stored in the `type` column, so the numbers must stay as they are for existing files to be read.
enum RowType { kValueRow = 0, kKeyRow = 1 };

// `BindRow` binds by position, so its order must follow this column list, after the run's id.
constexpr char kInsertRow[] =
    "INSERT INTO datainfo (resid, root, subroot, wow64type, type, valuekey, valuetype, datasize, "
    "datareg) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr char kSelectRows[] =
    "SELECT root, subroot, wow64type, type, valuekey, valuetype, datasize, datareg FROM datainfo "
    "WHERE resid = ? ORDER BY rowid";
// Column indexes of `kSelectRows`; the order must match its SELECT list. The two enums below
// depend on their queries in the same way.
enum RowColumn { kRoot, kKeyPath, kView, kType, kValueName, kValueType, kDataSize, kData };
constexpr char kInsertAccessRow[] =
    "INSERT INTO keysecurity (resid, item, root, subroot, wow64type, descriptor) "
    "VALUES (?, ?, ?, ?, ?, ?)";
constexpr char kSelectAccessRows[] =
    "SELECT root, subroot, wow64type, descriptor FROM keysecurity WHERE resid = ? ORDER BY rowid";
enum AccessColumn { kAccessRoot, kAccessKeyPath, kAccessView, kAccessDescriptor };

constexpr char kInsertRealName[] =
    "INSERT INTO keyname (resid, item, root, subroot, wow64type, realname) VALUES (?, ?, ?, ?, ?, "
    "?)";
constexpr char kSelectRealNames[] =
    "SELECT root, subroot, wow64type, realname FROM keyname WHERE resid = ? ORDER BY rowid";
enum RealNameColumn { kNameRoot, kNameKeyPath, kNameView, kRealName };

using RealNames = std::map<std::wstring, std::wstring>;

// One key's, whatever the letter case or the backslash at the end of its path.
std::wstring RealNameKey(std::wstring_view root_name, std::wstring_view key_path, int64_t view) {
  // For example, root `HKEY_LOCAL_MACHINE`, path `Software\Foo\` and view 0 give
  // `hkey_local_machine\software\foo|0`. The view is part of it because the same path can be
  // another key in the other view.
  return ToLowerCopy(
      Concat(root_name, L"\\", TrimRight(key_path, L"\\"), L"|", std::to_wstring(view)));
}

template <typename Row>
std::wstring RealNameKeyOf(const Row& row) {
  return RealNameKey(RegRootNameTable::FindName(row.root), row.key_path,
                     static_cast<int64_t>(row.view));
}

// A query that fails and one that gives no row both yield nothing. Compared with a number, nothing
// is neither equal to 0 nor greater than 0, which callers use to treat a failure as "no".
std::optional<int64_t> QueryNumber(SqliteStatement query) {
  return query.Next() == Step::kRow ? std::optional(query.ColumnInt(0)) : std::nullopt;
}

std::optional<std::wstring> ColumnText(const SqliteStatement& query, int column) {
  const auto bytes = query.ColumnBytes(column);
  return bytes && IsValidUtf8(*bytes) ? std::optional(Utf8ToWide(*bytes)) : std::nullopt;
}

void BindRow(SqliteStatement& insert, const RegBackupRow& row) {
  insert.Bind(WideToUtf8String(RegRootNameTable::FindName(row.root)))
      .Bind(WideToUtf8String(row.key_path))
      .Bind(static_cast<int64_t>(row.view));
  if (!row.value) {
    // The four NULLs fill the remaining parameters: with the id, three for the place and one for
    // the type, that makes nine, as in a value row.
    insert.Bind(kKeyRow).BindNull().BindNull().BindNull().BindNull();
    return;
  }
  insert.Bind(kValueRow)
      .Bind(WideToUtf8String(row.value_name))
      .Bind(row.value->type)
      .Bind(row.value->data.size())
      .BindBlob(row.value->data);
}

std::optional<RegBackupRow> ReadRow(const SqliteStatement& query) {
  const HKEY root = RegRootNameTable::FindRoot(ColumnText(query, kRoot).value_or(L""));
  const auto key_path = ColumnText(query, kKeyPath);
  if (root == nullptr || !key_path) return std::nullopt;
  const auto view = static_cast<RegView>(query.ColumnInt(kView));
  // A key row needs only its place; its other columns are NULL and are not looked at.
  if (query.ColumnInt(kType) == kKeyRow) return RegBackupRow{root, *key_path, view};

  const auto name = ColumnText(query, kValueName);
  const auto data = query.ColumnBytes(kData);
  // The size is stored beside the data as a check: a row that says 4 but holds 3 bytes is refused.
  // So is a type other than the two known ones.
  if (query.ColumnInt(kType) != kValueRow || !name || !data ||
      query.ColumnInt(kDataSize) != data->size()) {
    return std::nullopt;
  }
  return RegBackupRow{root, *key_path, view, *name,
                      RegValue{static_cast<DWORD>(query.ColumnInt(kValueType)), *data}};
}

std::optional<RegKeyAccessRow> ReadAccessRow(const SqliteStatement& query) {
  const HKEY root = RegRootNameTable::FindRoot(ColumnText(query, kAccessRoot).value_or(L""));
  const auto key_path = ColumnText(query, kAccessKeyPath);
  const auto descriptor = query.ColumnBytes(kAccessDescriptor);
  // Access lists are stored under the place that a key really has, so a row below
  // HKEY_CLASSES_ROOT cannot be a sound one.
  if (root == nullptr || root == HKEY_CLASSES_ROOT || !key_path || !descriptor) return std::nullopt;
  return RegKeyAccessRow{root, *key_path, static_cast<RegView>(query.ColumnInt(kAccessView)),
                         *descriptor};
}

// Visits every sound row, with its real name when `names` has one. False when one is not sound or
// `visit` says so.
template <typename Row>
bool VisitEach(SqliteStatement query, std::optional<Row> (*read)(const SqliteStatement& query),
               const RealNames& names, bool (*visit)(const Row& row)) {
  // A bad row or a failed visit is remembered, but the rows after it are still visited, so that as
  // much as possible is restored. Only a failed query step ends the loop early. A run without rows
  // gives true.
  bool all_succeeded = true;
  for (Step step = query.Next(); step != Step::kDone; step = query.Next()) {
    if (step == Step::kFailed) return false;
    auto row = read(query);
    if (row) {
      const auto name = names.find(RealNameKeyOf(*row));
      if (name != names.end()) row->real_name = name->second;
    }
    all_succeeded &= row && visit(*row);
  }
  return all_succeeded;
}

}  // namespace

RegBackupTables::RegBackupTables(const std::wstring& path)
    : database_(path, SqliteDatabase::Mode::kCreate) {}

std::optional<RegBackupTables> RegBackupTables::Open(const std::wstring& path) {
  RegBackupTables tables(path);
  tables.database_.Prepare("PRAGMA busy_timeout = 10000").Next();
  // A file that is damaged in the middle would still take new rows, which could never be read.
  SqliteStatement check = tables.database_.Prepare("PRAGMA quick_check(1)");
  // The check stops at the first problem and gives the single row `ok` when it finds none.
  if (check.Next() != Step::kRow || check.ColumnBytes(0) != "ok") return std::nullopt;
  return tables;
}

// The run's id always becomes the first parameter, so the SQL must use `?` or `?1` for it; what
// the caller binds afterwards starts at the second.
SqliteStatement RegBackupTables::PrepareFor(const std::wstring& run_id, const char* sql) const {
  SqliteStatement statement = database_.Prepare(sql);
  statement.Bind(WideToUtf8String(run_id));
  return statement;
}

// May run on each open, as it leaves existing tables alone. For the same reason a column added to
// one of these statements does not reach a file that already has the table. Taking the lock first
// lets two processes do this at once, and the tables appear together or not at all.
bool RegBackupTables::Create() const {
  SqliteTransaction lock = Lock();
  return lock &&
         database_.Execute(
             "CREATE TABLE IF NOT EXISTS datainfo (resid TEXT, type integer, root TEXT, "
             "subroot TEXT, valuekey TEXT, valuetype integer, datasize integer, datareg blob, "
             "wow64type integer)") &&
         database_.Execute(
             "CREATE TABLE IF NOT EXISTS headinfo (resid TEXT, number integer, time TEXT)") &&
         database_.Execute(
             "CREATE TABLE IF NOT EXISTS keysecurity (resid TEXT, item integer, root TEXT, "
             "subroot TEXT, wow64type integer, descriptor blob)") &&
         database_.Execute(
             "CREATE TABLE IF NOT EXISTS keyname (resid TEXT, item integer, root TEXT, "
             "subroot TEXT, wow64type integer, realname TEXT)") &&
         lock.Commit();
}

// Listing and restoring open a file without calling `Create`, so a table may be absent, and a
// query that names an absent table cannot even be prepared.
bool RegBackupTables::HasTable(const char* name) const {
  SqliteStatement query =
      database_.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
  query.Bind(std::string_view(name));
  return QueryNumber(std::move(query)) > 0;
}

RealNames RegBackupTables::ReadRealNames(const std::wstring& run_id) const {
  RealNames names;
  if (!HasTable("keyname")) return names;
  SqliteStatement query = PrepareFor(run_id, kSelectRealNames);
  while (query.Next() == Step::kRow) {
    const auto root = ColumnText(query, kNameRoot);
    const auto key_path = ColumnText(query, kNameKeyPath);
    const auto real_name = ColumnText(query, kRealName);
    if (root && key_path && real_name)
      names[RealNameKey(*root, *key_path, query.ColumnInt(kNameView))] = *real_name;
  }
  return names;
}

bool RegBackupTables::AddRealName(const std::string& run_id, int64_t item, HKEY root,
                                  const std::wstring& key_path, RegView view,
                                  const std::wstring& real_name) const {
  // An unknown name is no failure: nothing is stored, the lookup finds nothing, and the row goes
  // back by its path.
  return real_name.empty() || database_.Prepare(kInsertRealName)
                                  .Bind(run_id)
                                  .Bind(item)
                                  .Bind(WideToUtf8String(RegRootNameTable::FindName(root)))
                                  .Bind(WideToUtf8String(key_path))
                                  .Bind(static_cast<int64_t>(view))
                                  .Bind(WideToUtf8String(real_name))
                                  .Run();
}

std::optional<std::vector<RegBackupSet>> RegBackupTables::ListSets() const {
  std::vector<RegBackupSet> sets;
  // A new file has no tables yet, which means no backups rather than damage. If this count itself
  // fails, it does not equal 0, and the query below reports the failure.
  if (QueryNumber(database_.Prepare("SELECT count(*) FROM sqlite_master")) == 0) return sets;
  enum HeadColumn { kRunId, kItemCount, kTimeText };
  // The time is text, which sorts correctly because its parts run from year to second and are
  // padded with zeros. `rowid` orders runs of the same second.
  SqliteStatement query =
      database_.Prepare("SELECT resid, number, time FROM headinfo ORDER BY time DESC, rowid DESC");
  for (Step step = query.Next(); step != Step::kDone; step = query.Next()) {
    if (step == Step::kFailed) return std::nullopt;
    const auto run_id = ColumnText(query, kRunId);
    const auto time_text = ColumnText(query, kTimeText);
    // A head whose id or time is not readable text is left out and does not spoil the list.
    if (run_id && time_text)
      sets.push_back({*run_id, static_cast<uint32_t>(query.ColumnInt(kItemCount)), *time_text});
  }
  return sets;
}

std::optional<bool> RegBackupTables::IsRunIdTaken(const std::wstring& run_id) const {
  // A reader that knows no access lists leaves them behind when it deletes a run.
  const bool has_own_tables = HasTable("keysecurity") && HasTable("keyname");
  // Rows without a head count as well: a new run under their id would restore them along with its
  // own. Each `?1` is the same parameter, so one bind serves them all.
  const auto taken = QueryNumber(PrepareFor(
      run_id, has_own_tables ? "SELECT EXISTS (SELECT 1 FROM headinfo WHERE resid = ?1) OR "
                               "EXISTS (SELECT 1 FROM datainfo WHERE resid = ?1) OR "
                               "EXISTS (SELECT 1 FROM keysecurity WHERE resid = ?1) OR "
                               "EXISTS (SELECT 1 FROM keyname WHERE resid = ?1)"
                             : "SELECT EXISTS (SELECT 1 FROM headinfo WHERE resid = ?1) OR "
                               "EXISTS (SELECT 1 FROM datainfo WHERE resid = ?1)"));
  // A failed query stays apart from "free", or a run could be given an id that is in use.
  return taken ? std::optional(*taken != 0) : std::nullopt;
}

bool RegBackupTables::IsListed(const std::wstring& run_id) const {
  return QueryNumber(PrepareFor(run_id, "SELECT count(*) FROM headinfo WHERE resid = ?")) > 0;
}

// Adds the head when needed, changes its count and drops it at 0. A first item goes from 0 to 1
// and the head stays; taking that item back goes from 1 to 0 and the run disappears from the list.
// A change of 0 only renews the time, and for an unlisted run it leaves no head behind. The
// numbered parameters let the id be bound first although it stands last in the UPDATE.
bool RegBackupTables::UpdateHead(const std::wstring& run_id, int count_change,
                                 const std::wstring& time_text) const {
  return (IsListed(run_id) ||
          PrepareFor(run_id, "INSERT INTO headinfo (resid, number) VALUES (?, 0)").Run()) &&
         PrepareFor(run_id, "UPDATE headinfo SET number = number + ?2, time = ?3 WHERE resid = ?1")
             .Bind(count_change)
             .Bind(WideToUtf8String(time_text))
             .Run() &&
         PrepareFor(run_id, "DELETE FROM headinfo WHERE resid = ? AND number <= 0").Run();
}

bool RegBackupTables::AddRows(const std::wstring& run_id, int64_t item,
                              const RegBackupRows& rows) const {
  const std::string id = WideToUtf8String(run_id);
  // Before the rows, which `DeleteLastRows` finds as the last added. The rows of one key follow
  // each other.
  const RegBackupRow* named = nullptr;
  // `named` is the row whose key was handled last. A key with three values gets three rows in
  // `datainfo` but one entry in `keyname`.
  for (const RegBackupRow& row : rows) {
    if (named != nullptr && named->root == row.root && named->key_path == row.key_path &&
        named->view == row.view) {
      continue;
    }
    named = &row;
    if (!AddRealName(id, item, row.root, row.key_path, row.view, row.real_name)) return false;
  }
  SqliteStatement insert = database_.Prepare(kInsertRow);
  // In the order given, which a restore repeats. They need consecutive rowids, as `DeleteLastRows`
  // removes them as a range.
  for (const RegBackupRow& row : rows) {
    BindRow(insert.Bind(id), row);
    if (!insert.Run()) return false;
  }
  return true;
}

bool RegBackupTables::AddAccessRows(const std::wstring& run_id, int64_t item,
                                    const RegKeyAccessRows& rows) const {
  const std::string id = WideToUtf8String(run_id);
  SqliteStatement insert = database_.Prepare(kInsertAccessRow);
  for (const RegKeyAccessRow& row : rows) {
    insert.Bind(id)
        .Bind(item)
        .Bind(WideToUtf8String(RegRootNameTable::FindName(row.root)))
        .Bind(WideToUtf8String(row.key_path))
        .Bind(static_cast<int64_t>(row.view))
        .BindBlob(row.descriptor);
    // The name is stored here as well as in `AddRows`, because the two may spell the place
    // differently: a row below HKEY_CLASSES_ROOT has its access list under HKEY_LOCAL_MACHINE, and
    // each looks its name up by its own spelling.
    if (!insert.Run() || !AddRealName(id, item, row.root, row.key_path, row.view, row.real_name))
      return false;
  }
  return true;
}

// Covers the names from both `AddRows` and `AddAccessRows`, which store them under the same item
// number. An item without names is no failure.
bool RegBackupTables::DeleteRealNames(const std::wstring& run_id, int64_t item) const {
  return PrepareFor(run_id, "DELETE FROM keyname WHERE resid = ? AND item = ?").Bind(item).Run();
}

bool RegBackupTables::DeleteAccessRows(const std::wstring& run_id, int64_t item) const {
  return PrepareFor(run_id, "DELETE FROM keysecurity WHERE resid = ? AND item = ?")
      .Bind(item)
      .Run();
}

// `datainfo` has no item column, so the rows are found by position: with 120 as the last rowid and
// a count of 3, rows 118 to 120 go. A count of 0 gives an empty range. The last rowid is that of
// the connection's latest insert into any table, so nothing may be inserted between `AddRows` and
// this call, and both need the same connection.
bool RegBackupTables::DeleteLastRows(const std::wstring& run_id, size_t count) const {
  return PrepareFor(run_id,
                    "DELETE FROM datainfo WHERE resid = ? AND "
                    "rowid BETWEEN last_insert_rowid() - ? + 1 AND last_insert_rowid()")
      .Bind(count)
      .Run();
}

bool RegBackupTables::ForEachRow(const std::wstring& run_id,
                                 bool (*visit)(const RegBackupRow& row)) const {
  return VisitEach(PrepareFor(run_id, kSelectRows), ReadRow, ReadRealNames(run_id), visit);
}

bool RegBackupTables::ForEachAccessRow(const std::wstring& run_id,
                                       bool (*visit)(const RegKeyAccessRow& row)) const {
  // A file without this table holds no access lists, so there is nothing to write back and that
  // counts as success.
  return !HasTable("keysecurity") || VisitEach(PrepareFor(run_id, kSelectAccessRows), ReadAccessRow,
                                               ReadRealNames(run_id), visit);
}

// Needs the caller's transaction, or a failure halfway would leave a listed run without its rows.
// Deleting a run that does not exist succeeds.
bool RegBackupTables::DeleteSet(const std::wstring& run_id) const {
  return PrepareFor(run_id, "DELETE FROM datainfo WHERE resid = ?").Run() &&
         (!HasTable("keysecurity") ||
          PrepareFor(run_id, "DELETE FROM keysecurity WHERE resid = ?").Run()) &&
         (!HasTable("keyname") ||
          PrepareFor(run_id, "DELETE FROM keyname WHERE resid = ?").Run()) &&
         PrepareFor(run_id, "DELETE FROM headinfo WHERE resid = ?").Run();
}

}  // namespace zjunksweep

#include "core/formats/sqlite.h"
#include "rule_fixture.h"
#include "support/registry.h"

namespace zjunksweep {
namespace {

const Texts kNoValue = {L""};

// The places that the mapping "m" stands for.
Texts Resolve(std::wstring_view mappings) {
  return PathsOf(ExpandRules(L"<dir path='%m%'/>", mappings));
}

Texts Query(std::wstring_view file, std::wstring_view query = L"select dir from t") {
  return Resolve(Concat(L"<dbConfig name='m' fileName='", file, L"' sqltext=\"", query, L"\"/>"));
}

SqliteDatabase MakeDatabase(const std::wstring& path, const std::string& journal = "delete") {
  SqliteDatabase database(path, SqliteDatabase::Mode::kCreate);
  database.Prepare("pragma journal_mode=" + journal).Next();
  REQUIRE(database.Execute("create table t as select 'C:\\缓存' as dir"));
  return database;
}

// The names and the bytes of the files in the working folder.
std::string Snapshot() {
  std::string all;
  for (const std::wstring& name : ListTree(WorkPath())) {
    all += WideToUtf8String(name) + ReadBytes(WorkPath(name));
  }
  return all;
}

TEST_CASE("an INI mapping reads one section, or every one") {
  MakeFile(WorkPath(L"a.ini"), "[b]\r\nDir=C:\\b\\x.exe\r\n[none]\r\n[a]\r\ndir = C:\\a\\y\\z\r\n");
  const auto resolve = [](std::wstring_view attributes) {
    return Resolve(Concat(L"<INICONFIG name='m' keyName='dir' ", attributes, L"/>"));
  };
  CHECK(resolve(L"fileName='%W%\\a.ini' appName='a'") == Texts{L"C:\\a\\y\\z"});
  CHECK(resolve(L"fileName='%W%\\a.ini' appName='*' removeFileSpec='1'") ==
        Texts{L"C:\\b", L"C:\\a\\y"});
  CHECK(resolve(L"fileName='%W%\\a.ini' appName='a' removeFileSpec='2000000000'") == kNoValue);
  CHECK(resolve(L"fileName='%W%\\a.ini' appName='none'") == kNoValue);
  CHECK(resolve(L"fileName='%W%\\b.ini' appName='*'") == kNoValue);
  CHECK(ListTree(WorkPath()) == Texts{L"a.ini"});

  const std::string long_path = "C:\\" + std::string(300, 'p');
  MakeFile(WorkPath(L"long.ini"), "[a]\r\ndir=" + long_path);
  CHECK(resolve(L"fileName='%W%\\long.ini' appName='a'") == Texts{Utf8ToWide(long_path)});
}

TEST_CASE("XML and JSON mappings follow their structure to a text") {
  MakeFile(
      WorkPath(L"配置.xml"),
      "<Root dir='C:\\root'><!-- c --><A><b Dir='C:\\attr\\x'>C:\\文本</b></A><a><c>C:\\c</c></a>"
      "</Root><Next><b>C:\\next</b></Next>");
  MakeFile(WorkPath(L"a.json"),
           R"({/* c */ "a": {"b": "C:\\json\\x", "n": 5, "路径": "C:\\文本"}, "l": ["C:\\l"]})");
  const std::wstring xml = L"<xmlConfig name='m' fileName='%W%\\配置.xml' structure=";
  const std::wstring json = L"<jsonConfig name='m' fileName='%W%\\a.json' structure=";
  const std::pair<std::wstring, const wchar_t*> cases[] = {
      {xml + L"'root\\a\\B'", L"C:\\文本"},
      {xml + L"'root\\a\\b' isAttr='1' attributeName='dir' removeFileSpec='1'", L"C:\\attr"},
      {xml + L"'root\\a\\b' isAttr='1' attributeName='other'", L""},
      {xml + L"'root' isAttr='1' attributeName='dir'", L""},
      {xml + L"'root\\a\\c'", L""},
      {xml + L"'root\\\\a\\b'", L""},
      {xml + L"'next\\b'", L""},
      {json + L"'a\\b' removeFileSpec='1'", L"C:\\json"},
      {json + L"'a\\路径'", L"C:\\文本"},
      {json + L"'A\\b'", L""},
      {json + L"'a\\n'", L""},
      {json + L"'a\\b\\c'", L""},
      {json + L"'l\\0'", L""},
  };
  for (const auto& [element, path] : cases) {
    CAPTURE(element);
    CHECK(Resolve(element + L"/>") == Texts{path});
  }
}

TEST_CASE("a registry mapping reads a command line, and finds a subkey by pattern") {
  const TestKey key(HKEY_CURRENT_USER, L"Software\\ZjsMapping");
  key.Set(L"", L"run", TextValue(L"\"C:\\My App\\app.exe\" -quiet"));
  key.Set(L"", L"long", TextValue(L"C:\\" + std::wstring(300, L'p')));
  key.Set(L"other\\paths", L"dir", TextValue(L"C:\\other"));
  key.Set(L"V1\\paths", L"dir", TextValue(L""));
  key.Set(L"V2\\paths", L"dir", TextValue(L"C:\\two"));
  key.Set(L"V3\\paths", L"dir", TextValue(L"C:\\three"));
  const auto resolve = [](std::wstring_view rest) {
    return Resolve(
        Concat(L"<regInfo name='m' keyPath='hkey_current_user\\Software\\ZjsMapping", rest, L"/>"));
  };
  CHECK(resolve(L"' valName='run' removeFileSpec='1'") == Texts{L"C:\\My App"});
  CHECK(resolve(L"\\&lt;^v\\d&gt;\\paths' valName='dir'") == Texts{L"C:\\two"});
  CHECK(resolve(L"\\&lt;^x&gt;\\paths' valName='dir'") == kNoValue);
  CHECK(resolve(L"' valName='long'") == kNoValue);
  CHECK(Resolve(L"<regInfo name='m' keyPath='Software\\ZjsMapping' valName='run'/>") == kNoValue);
}

TEST_CASE("a registry mapping reads through a link, but repairs no key out of the user's hives") {
  const TestKey own(HKEY_CURRENT_USER, L"Software\\ZjsMapping");
  const TestKey other(HKEY_LOCAL_MACHINE, L"Software\\ZjsMapping");
  other.Set(L"Open", L"dir", TextValue(L"C:\\open"));
  other.Set(L"Locked", L"dir", TextValue(L"C:\\locked"));
  other.Deny(L"Locked", KEY_QUERY_VALUE);
  const std::wstring locked_list = other.AccessList(L"Locked");
  own.Link(L"Open", other, L"Open");
  own.Link(L"Locked", other, L"Locked");
  const auto resolve = [](std::wstring_view key) {
    return Resolve(Concat(L"<regInfo name='m' keyPath='HKEY_CURRENT_USER\\Software\\ZjsMapping\\",
                          key, L"' valName='dir'/>"));
  };
  CHECK(resolve(L"Open") == Texts{L"C:\\open"});
  CHECK(resolve(L"Locked") == kNoValue);
  CHECK(other.AccessList(L"Locked") == locked_list);
}

TEST_CASE("a query of any length is run as it stands, but for its doubled percent signs") {
  const wchar_t* file = L"%W%\\a#%41 文.db";
  MakeDatabase(WorkPath(L"a#%41 文.db"));
  CHECK(Query(file) == Texts{L"C:\\缓存"});
  CHECK(Query(file, L"select 'C:\\a%%b%s%n' from t where dir like '%%存'") ==
        Texts{L"C:\\a%b%s%n"});
  CHECK(Query(file, std::wstring(5000, L' ') + L"select dir from t") == Texts{L"C:\\缓存"});
  for (const wchar_t* query : {L"", L"select null", L"select dir from t where 0", L"select from"}) {
    CHECK(Query(file, query) == kNoValue);
  }
}

TEST_CASE("another program's database is never created, changed or given side files") {
  MakeDatabase(WorkPath(L"plain.db"));
  MakeDatabase(WorkPath(L"closed.db"), "wal");
  MakeFile(WorkPath(L"empty.db"), "");
  MakeFile(WorkPath(L"empty.db-wal"));
  {
    // What a crash leaves: the table is in the log alone.
    const SqliteDatabase running = MakeDatabase(WorkPath(L"running.db"), "wal");
    CHECK(Query(L"%W%\\running.db") == Texts{L"C:\\缓存"});
    for (const std::wstring suffix : {L"", L"-wal", L"-shm"}) {
      for (const wchar_t* copy : {L"crashed.db", L"unindexed.db"}) {
        REQUIRE(CopyFileW(WorkPath(L"running.db" + suffix).c_str(), WorkPath(copy + suffix).c_str(),
                          TRUE));
      }
    }
    DeleteFileW(WorkPath(L"unindexed.db-shm").c_str());
  }
  const std::string before = Snapshot();
  CHECK(Query(L"%W%\\closed.db") == Texts{L"C:\\缓存"});
  CHECK(Query(L"%W%\\crashed.db") == Texts{L"C:\\缓存"});
  CHECK(Query(L"%W%\\plain.db", L"delete from t returning dir") == kNoValue);
  for (const wchar_t* file : {L"%W%\\missing.db", L"%W%\\empty.db", L"%W%\\unindexed.db"}) {
    CHECK(Query(file) == kNoValue);
  }
  CHECK(ListTree(WorkPath()).size() == 10);
  CHECK((Snapshot() == before));
}

TEST_CASE("a database whose views never end, multiply or nest without bound gives no value") {
  const SqliteDatabase database = MakeDatabase(WorkPath(L"a.db"));
  REQUIRE(database.Execute("create view good as select dir from t"));
  REQUIRE(
      database.Execute("create view endless as with recursive n(i) as "
                       "(select 1 union all select i + 1 from n) select i from n where i < 0"));
  CHECK(Query(L"%W%\\a.db", L"select * from good") == Texts{L"C:\\缓存"});
  CHECK(Query(L"%W%\\a.db", L"select * from endless") == kNoValue);

  std::string doubling = "create view doubling as with d0 as (select dir from t)";
  for (int i = 1; i <= 40; ++i) {
    const std::string below = "select * from d" + std::to_string(i - 1);
    doubling += ", d" + std::to_string(i) + " as (" + below + " union " + below + ")";
  }
  REQUIRE(database.Execute(doubling + " select * from d40"));
  CHECK(Query(L"%W%\\a.db", L"select * from doubling") == kNoValue);

  SqliteTransaction transaction(database);
  REQUIRE(database.Execute("pragma writable_schema=on"));
  REQUIRE(database.Execute(
      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 8000) "
      "insert into sqlite_master select 'view', 'v' || i, 'v' || i, 0, "
      "'create view v' || i || ' as select * from v' || (i + 1) from n"));
  REQUIRE(transaction.Commit());
  CHECK(Query(L"%W%\\a.db", L"select * from v1") == kNoValue);
  CHECK(Query(L"%W%\\a.db") == Texts{L"C:\\缓存"});
}

TEST_CASE("a file that is locked, damaged or not named absolutely leaves its mapping empty") {
  MakeFile(WorkPath(L"ini"), "[a]\nb=C:\\value");
  MakeFile(WorkPath(L"xml"), "<a><b>C:\\value</b></a>");
  MakeFile(WorkPath(L"json"), R"({"a": {"b": "C:\\value"}})");
  MakeDatabase(WorkPath(L"db")).Execute("update t set dir = 'C:\\value'");
  MakeFile(WorkPath(L"damaged"), "SQLite format 3<a><b>{\"a\":[" + std::string(200, '['));
  SetCurrentDirectoryW(WorkPath().c_str());
  for (const std::wstring kind : {L"ini", L"xml", L"json", L"db"}) {
    CAPTURE(kind);
    const auto resolve = [&](std::wstring_view file) {
      return Resolve(
          Concat(L"<", kind, L"Config name='m' fileName='", file,
                 L"' appName='*' keyName='b' structure='a\\b' sqltext='select * from t'/>"));
    };
    CHECK(resolve(WorkPath(kind)) == Texts{L"C:\\value"});
    for (const std::wstring& file : {kind, L"C:" + kind, L"file:" + kind, WorkPath(L"damaged")}) {
      CHECK(resolve(file) == kNoValue);
    }
    const UniqueHandle lock = LockAgainstAll(WorkPath(kind));
    CHECK(resolve(WorkPath(kind)) == kNoValue);
  }
  const SqliteDatabase writer(WorkPath(L"db"), SqliteDatabase::Mode::kCreate);
  REQUIRE(writer.Execute("begin exclusive"));
  CHECK(Query(L"%W%\\db") == kNoValue);
}

TEST_CASE("a file name may use an earlier mapping that has one value") {
  MakeFile(WorkPath(L"app\\a.ini"), "[a]\nb=C:\\value");
  const std::wstring ini =
      L"<iniConfig name='m' fileName='%Home%\\a.ini' appName='a' keyName='b'/>";
  CHECK(Resolve(MappingTo(L"home", WorkPath(L"app\\")) + ini) == Texts{L"C:\\value"});
  CHECK(Resolve(ini + MappingTo(L"home", WorkPath(L"app"))) == kNoValue);
  CHECK(Resolve(MappingTo(L"home", WorkPath(L"app;C:\\other")) + ini) == kNoValue);
}

TEST_CASE(
    "the first mapping of a name holds, and of two equal ones that name each other the last") {
  CHECK(Resolve(L"<regInfo name='M'/>" + MappingTo(L"m", L"C:\\value")) == kNoValue);
  CHECK(Resolve(L"<other name='m'/>" + MappingTo(L"m", L"C:\\value")) == Texts{L"C:\\value"});

  const auto naming = [](const wchar_t* name, const wchar_t* value) {
    return ReplaceAll(MappingTo(name, value), L"/>", L" dupenv='A;B;C'/>");
  };
  CHECK(PathsOf(ExpandRules(
            L"<dir path='%a%\\1'/><dir path='%b%\\2'/><dir path='%c%\\3'/>",
            naming(L"a", L"C:\\same") + naming(L"b", L"C:\\SAME") + naming(L"c", L"C:\\own"))) ==
        Texts{L"", L"C:\\SAME\\2", L"C:\\own\\3"});
}

}  // namespace

}  // namespace zjunksweep

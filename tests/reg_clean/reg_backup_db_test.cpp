#include "core/registry/key_access.h"
#include "reg_clean/backup_fixture.h"
#include "support/files.h"
#include "support/import_hook.h"

namespace zjunksweep {
namespace {

SYSTEMTIME fixed_time{
    .wYear = 2013, .wMonth = 12, .wDay = 31, .wHour = 23, .wMinute = 59, .wSecond = 59};
void WINAPI GetFixedTime(SYSTEMTIME* time) { *time = fixed_time; }

TEST_CASE_FIXTURE(BackupFixture,
                  "the file has the tables and rows that other versions read @win7 @chinese") {
  fixed_time = {.wYear = 2013, .wMonth = 12, .wDay = 31, .wHour = 23, .wMinute = 59, .wSecond = 59};
  const ImportHook clock(nullptr, "GetLocalTime", GetFixedTime);
  key.Set(L"键", L"it's", DwordValue(1));
  key.Create(L"键\\empty");
  key.Set({}, L"none", {REG_BINARY, ""});
  RegScanLocation value = place.Value(L"none");
  value.view = RegView::kEither;
  REQUIRE(backup.Open());
  CHECK(backup.CleanItem(place.SubKey(L"键"), CleanKey) == kRemoved);
  CHECK(backup.CleanItem(value, CleanValue) == kRemoved);
  fixed_time = {.wYear = 2014, .wMonth = 1, .wDay = 2, .wHour = 3, .wMinute = 4, .wSecond = 5};
  CHECK(backup.Close());
  CHECK_FALSE(backup.Close());

  CHECK(
      Query("SELECT sql FROM sqlite_master") ==
      Texts{L"CREATE TABLE datainfo (resid TEXT, type integer, root TEXT, subroot TEXT, "
            L"valuekey TEXT, valuetype integer, datasize integer, datareg blob, wow64type integer)",
            L"CREATE TABLE headinfo (resid TEXT, number integer, time TEXT)",
            L"CREATE TABLE keysecurity (resid TEXT, item integer, root TEXT, subroot TEXT, "
            L"wow64type integer, descriptor blob)",
            L"CREATE TABLE keyname (resid TEXT, item integer, root TEXT, subroot TEXT, "
            L"wow64type integer, realname TEXT)"});
  CHECK(Query("SELECT printf('%s %d %s', resid, number, time) FROM headinfo") ==
        Texts{L"20131231235959 2 2014年01月02日 03:04:05"});
  CHECK(Query("SELECT printf('%d %s %s %s %s %s %d', type, subroot, quote(valuekey), "
              "quote(valuetype), quote(datasize), quote(datareg), wow64type) FROM datainfo "
              "WHERE resid = '20131231235959' AND root = 'HKEY_CURRENT_USER'") ==
        Texts{L"1 Software\\JunkSweepTest\\键\\empty NULL NULL NULL NULL 0",
              L"0 Software\\JunkSweepTest\\键\\ 'it''s' 4 4 X'01000000' 0",
              L"0 Software\\JunkSweepTest\\ 'none' 3 0 X'' 3"});
  CHECK(Query("SELECT printf('%d %s %s %d', item, root, subroot, wow64type) FROM keysecurity "
              "WHERE resid = '20131231235959' AND length(descriptor) > 20") ==
        Texts{L"1 HKEY_CURRENT_USER Software\\JunkSweepTest\\键 0",
              L"1 HKEY_CURRENT_USER Software\\JunkSweepTest\\键\\empty 0"});
  // One name for each key that has rows or an access list, where it really lies.
  CHECK(Query("SELECT printf('%d %s %s %d %s', item, root, subroot, wow64type, "
              "substr(realname, instr(realname, '\\Software\\'))) FROM keyname "
              "WHERE realname LIKE '\\REGISTRY\\USER\\%' ORDER BY rowid") ==
        Texts{L"1 HKEY_CURRENT_USER Software\\JunkSweepTest\\键 0 \\Software\\JunkSweepTest\\键",
              L"1 HKEY_CURRENT_USER Software\\JunkSweepTest\\键\\empty 0 "
              L"\\Software\\JunkSweepTest\\键\\empty",
              L"1 HKEY_CURRENT_USER Software\\JunkSweepTest\\键\\empty 0 "
              L"\\Software\\JunkSweepTest\\键\\empty",
              L"1 HKEY_CURRENT_USER Software\\JunkSweepTest\\键\\ 0 \\Software\\JunkSweepTest\\键",
              L"2 HKEY_CURRENT_USER Software\\JunkSweepTest\\ 3 \\Software\\JunkSweepTest"});
  SUBCASE("as written") {}
  // A file that knows nothing of access lists or real names restores as before.
  SUBCASE("of an earlier version") {
    Query("DROP TABLE keysecurity");
    Query("DROP TABLE keyname");
  }
  CHECK(restorer->RestoreAll() == S_OK);
  CHECK(key.Get({}, L"none") == RegValue{REG_BINARY, ""});
  CHECK(key.Get(L"键", L"it's") == DwordValue(1));
  CHECK(Query("SELECT resid FROM datainfo UNION SELECT resid FROM headinfo").empty());
}

TEST_CASE_FIXTURE(BackupFixture,
                  "runs of one second have their own ids, and are undone newest first") {
  const ImportHook clock(nullptr, "GetLocalTime", GetFixedTime);
  for (const uint32_t number : {1, 2, 3}) {
    key.Set({}, L"v", DwordValue(number));
    CleanValues({L"v"});
  }
  CHECK(Query("SELECT resid FROM headinfo") ==
        Texts{L"20131231235959", L"20140101000000", L"20140101000001"});
  CHECK(Summary().total_count == 3);
  CHECK(restorer->RestoreNewest() == S_OK);
  CHECK(key.Get({}, L"v") == DwordValue(3));
  CHECK(restorer->RestoreAll() == S_OK);
  CHECK(key.Get({}, L"v") == DwordValue(1));
}

TEST_CASE_FIXTURE(BackupFixture, "the summary tells the newest run and the oldest") {
  CHECK(Summary().total_count == 0);
  CHECK(restorer->RestoreNewest() == E_FAIL);
  CHECK(restorer->RestoreAll() == S_OK);
  MakeFile(RegBackupPath(), "");
  CHECK(restorer->RestoreAll() == S_OK);
  CleanValues({});
  CHECK(std::wstring(Summary().newest_time).empty());

  Query(
      "INSERT INTO headinfo VALUES ('2', 2, '2012年01月01日 00:00:00'), "
      "('3', 4, '2013年01月01日 00:00:00'), ('1', 1, '2011年01月01日 00:00:00'), "
      "(NULL, 8, '2014年01月01日 00:00:00'), ('5', 16, NULL)");
  RegBackupSummary summary = Summary();
  CHECK(summary.newest_count == 4);
  CHECK(summary.total_count == 7);
  CHECK(std::wstring(summary.newest_time) == L"2013年01月01日 00:00:00");
  CHECK(std::wstring(summary.oldest_time) == L"2011年01月01日 00:00:00");
  CHECK(restorer->GetSummary(&summary.newest_count, summary.newest_time, &summary.total_count,
                             summary.oldest_time, RegBackupSummary::kLength - 1) == E_FAIL);
  CHECK(restorer->GetSummary(&summary.newest_count, summary.newest_time, &summary.total_count,
                             nullptr, RegBackupSummary::kLength) == E_FAIL);
}

LSTATUS RemoveNothing(const RegScanLocation&, const RegKey&) { return ERROR_ACCESS_DENIED; }

LSTATUS WINAPI RefuseToDeleteValue(HKEY, const wchar_t*) { return ERROR_ACCESS_DENIED; }

LSTATUS RemoveOnlyPart(const RegScanLocation& location, const RegKey&) {
  CleanItemAlone(location.SubKey(L"part"), CleanKey);
  return ERROR_ACCESS_DENIED;
}

TEST_CASE_FIXTURE(BackupFixture,
                  "a failed clean takes back its own rows only, and none of a tree it broke") {
  key.Set({}, L"twice", DwordValue(1));
  key.Set(L"tree", L"v", DwordValue(2));
  key.Set(L"tree\\part", L"v", DwordValue(3));
  const Texts before = key.Dump();
  REQUIRE(backup.Open());
  CHECK(backup.CleanItem(place.SubKey(L"tree"), RemoveNothing) == kItemFailed);
  CHECK(Query("SELECT resid FROM datainfo UNION SELECT resid FROM headinfo").empty());

  CHECK(backup.CleanItem(place.Value(L"twice"), CleanValue) == kRemoved);
  key.Set({}, L"twice", DwordValue(1));
  {
    const ImportHook hook(nullptr, "RegDeleteValueW", RefuseToDeleteValue);
    CHECK(backup.CleanItem(place.Value(L"twice"), CleanValue) == kItemFailed);
  }
  CHECK(backup.CleanItem(place.SubKey(L"tree"), RemoveOnlyPart) == kItemFailed);
  CHECK(backup.CleanItem(place.SubKey(L"tree"), RemoveNothing) == kItemFailed);
  backup.Close();
  CHECK(Query("SELECT datasize FROM datainfo").size() == 3);
  CHECK(Summary().total_count == 2);
  CHECK(restorer->RestoreNewest() == S_OK);
  CHECK(key.Dump() == before);
}

TEST_CASE_FIXTURE(BackupFixture,
                  "an item stays while no run is open, and when its rows are refused") {
  key.Set(L"tree", L"a", DwordValue(1));
  key.Set(L"tree", L"b", DwordValue(2));
  const Texts before = key.Dump();
  CHECK(backup.CleanItem(place.SubKey(L"tree"), CleanKey) == kBackupFailed);

  REQUIRE(backup.Open());
  Query(
      "CREATE TRIGGER full BEFORE INSERT ON datainfo WHEN new.valuekey = 'b' "
      "BEGIN SELECT RAISE(FAIL, 'full'); END");
  CHECK(backup.CleanItem(place.SubKey(L"tree"), CleanKey) == kBackupFailed);
  CHECK(Query("SELECT resid FROM datainfo UNION SELECT resid FROM headinfo").empty());
  CHECK(key.Dump() == before);
}

TEST_CASE_FIXTURE(BackupFixture,
                  "a run that cannot be written back whole is written in part, and kept") {
  for (const wchar_t* subkey : {L"a", L"b", L"c"}) key.Set(subkey, L"v", DwordValue(1));
  key.Set({}, L"older", DwordValue(2));
  CleanValues({L"older"});
  REQUIRE(backup.Open());
  for (const wchar_t* subkey : {L"a", L"b", L"c"})
    CHECK(backup.CleanItem(place.SubKey(subkey).Value(L"v"), CleanValue) == kRemoved);
  backup.Close();
  key.Deny(L"b", KEY_SET_VALUE);

  CHECK(restorer->RestoreNewest() == E_FAIL);
  CHECK(key.Get(L"c", L"v"));
  CHECK(restorer->RestoreAll() == E_FAIL);
  CHECK(key.Get({}, L"older"));
  CHECK(Summary().total_count == 3);

  const KeyTreeTakeOver take_over(place.root, key.Path(L"b"), place.view);
  Query("CREATE TABLE sound AS SELECT * FROM datainfo");
  for (const std::string damage : {"root = 'HKLM'", "type = 2", "datasize = 4096", "datareg = NULL",
                                   "subroot = subroot || char(0) || 'x'"}) {
    CAPTURE(damage);
    Query("UPDATE datainfo SET " + damage);
    CHECK(restorer->RestoreNewest() == E_FAIL);
    CHECK_FALSE(key.Get(L"b", L"v"));
    Query("DELETE FROM datainfo");
    Query("INSERT INTO datainfo SELECT * FROM sound");
  }
  CHECK(restorer->RestoreNewest() == S_OK);
  CHECK(key.Get(L"b", L"v"));
}

TEST_CASE_FIXTURE(BackupFixture, "a damaged file fails everything, and is left as it is") {
  key.Set({}, L"v", DwordValue(1));
  CleanValues({L"v"});
  const std::string sound = ReadBytes(RegBackupPath());
  constexpr size_t kPageSize = 4096;
  for (const std::string& bytes :
       {std::string("not a database"), sound.substr(0, 2 * kPageSize),
        std::string(sound).replace(kPageSize, kPageSize, kPageSize, '\xEE')}) {
    MakeFile(RegBackupPath(), bytes);
    CHECK_FALSE(backup.Open());
    CHECK_THROWS(Summary());
    CHECK(restorer->RestoreNewest() == E_FAIL);
    CHECK(restorer->RestoreAll() == E_FAIL);
    CHECK((ReadBytes(RegBackupPath()) == bytes));
  }
}

LSTATUS CleanKeyAgainstRestorer(const RegScanLocation& location, const RegKey& key) {
  const SqliteDatabase restorer(RegBackupPath(), SqliteDatabase::Mode::kCreate);
  CHECK_FALSE(restorer.Execute("BEGIN IMMEDIATE"));
  return CleanKey(location, key);
}

TEST_CASE_FIXTURE(BackupFixture, "cleans and restores may overlap") {
  const ImportHook clock(nullptr, "GetLocalTime", GetFixedTime);
  for (const wchar_t* subkey : {L"a", L"b", L"c", L"d"}) key.Set(subkey, L"v", DwordValue(1));
  const Texts before = key.Dump();
  RegBackupDb other;
  REQUIRE(backup.Open());
  REQUIRE(other.Open());
  CHECK(backup.CleanItem(place.SubKey(L"a"), CleanKeyAgainstRestorer) == kRemoved);
  CHECK(other.CleanItem(place.SubKey(L"b"), CleanKey) == kRemoved);
  CHECK(backup.CleanItem(place.SubKey(L"c"), CleanKey) == kRemoved);
  CHECK(Query("SELECT number FROM headinfo") == Texts{L"2", L"1"});

  CHECK(restorer->RestoreNewest() == S_OK);
  CHECK(other.CleanItem(place.SubKey(L"d"), CleanKey) == kRemoved);
  CHECK(other.Close());
  CHECK(Summary().total_count == 3);
  CHECK(restorer->RestoreAll() == S_OK);
  CHECK(key.Dump() == before);
}

}  // namespace

}  // namespace zjunksweep

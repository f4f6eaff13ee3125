#include "core/platform/scope_exit.h"
#include "core/registry/key_removal.h"
#include "core/text/strings.h"
#include "reg_clean/backup_fixture.h"
#include "support/import_hook.h"

namespace zjunksweep {
namespace {

void FillWithOddities(const TestKey& key) {
  key.Set(L"tree", L"", TextValue(L"unnamed"));
  key.Set(L"tree", L"it's \"文件\" \\ \U0001F600", TextValue(L"%x%", REG_EXPAND_SZ));
  key.Set(L"tree", std::wstring(16'000, L'n'), DwordValue(7));
  key.Set(L"tree\\only empty data", L"v", {REG_SZ, ""});
  key.Set(L"tree\\o'k\\键", L"unterminated", {REG_SZ, std::string("a\0b\0", 4)});
  key.Set(L"tree\\o'k\\键", L"odd", {0xFFFF0012, std::string("\0\xFF\0", 3)});
  key.Set(L"tree\\o'k", L"large", {REG_BINARY, std::string(100'000, '\xFE')});
  key.Create(L"tree\\" + std::wstring(255, L'k') + L"\\empty");
}

TEST_CASE_FIXTURE(BackupFixture,
                  "a tree comes back value for value, under every root and in every view") {
  const struct {
    HKEY root;
    const wchar_t* path;
  } kPlaces[] = {{HKEY_CURRENT_USER, L"Software\\JunkSweepTest2\\"},
                 {HKEY_LOCAL_MACHINE, L"Software\\JunkSweepTest\\"},
                 {HKEY_LOCAL_MACHINE, L"Software\\Classes\\JunkSweepTest\\"},
                 {HKEY_LOCAL_MACHINE, L"Software\\Classes\\Interface\\JunkSweepTest\\"},
                 {HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\JunkSweepTest\\"},
                 {HKEY_CLASSES_ROOT, L"JunkSweepTest\\"},
                 {HKEY_CLASSES_ROOT, L"CLSID\\JunkSweepTest\\"}};
  for (const auto& [root, path] : kPlaces) {
    for (const RegView view :
         {RegView::kDefault, RegView::k64Bit, RegView::k32Bit, RegView::kEither}) {
      const std::wstring name = Concat(path, L" in view ", std::to_wstring(static_cast<int>(view)));
      CAPTURE(name);
      const TestKey own(root, path, view);
      FillWithOddities(own);
      const Texts before = own.Dump();
      const RegScanLocation item{.root = root, .key_path = own.Path(L"tree\\"), .view = view};

      REQUIRE(backup.Open());
      CHECK(backup.CleanItem(item, CleanKey) == kRemoved);
      backup.Close();
      CHECK_FALSE(own.Exists(L"tree"));
      CHECK(restorer->RestoreNewest() == S_OK);
      CHECK((own.Dump() == before));
    }
  }
}

TEST_CASE_FIXTURE(BackupFixture, "the routine tells a key from its unnamed value") {
  key.Set(L"a", L"", TextValue(L"unnamed"));
  key.Set(L"a", L"other", DwordValue(1));
  key.Set(L"b", L"named", DwordValue(2));
  key.Set(L"b", L"other", DwordValue(3));
  REQUIRE(backup.Open());
  CHECK(backup.CleanItem(place.SubKey(L"a"), CleanValue) == kRemoved);
  CHECK(backup.CleanItem(place.SubKey(L"b").Value(L"named"), CleanKey) == kRemoved);
  key.Set(L"a", L"other", DwordValue(4));

  CHECK(restorer->RestoreNewest() == S_OK);
  CHECK(key.Get(L"a", L"") == TextValue(L"unnamed"));
  CHECK(key.Get(L"a", L"other") == DwordValue(4));
  CHECK(key.Get(L"b", L"other") == DwordValue(3));
}

TEST_CASE_FIXTURE(BackupFixture,
                  "the user's and the machine's classes each come back to their own place") {
  const TestKey user_classes(HKEY_CURRENT_USER, L"Software\\Classes");
  const TestKey user(HKEY_CURRENT_USER, L"Software\\Classes\\JunkSweepTest");
  const TestKey machine(HKEY_LOCAL_MACHINE, L"Software\\Classes\\JunkSweepTest");
  user.Set({}, L"", TextValue(L"the user's"));
  user.Create(L"private");
  machine.Set({}, L"", TextValue(L"the machine's"));
  const Texts user_before = user.Dump();
  const Texts machine_before = machine.Dump();

  // Wine does not lay the user's classes over the machine's, so each item names its half.
  RegScanLocation machine_item{.root = HKEY_CLASSES_ROOT, .key_path = L"JunkSweepTest\\"};
  machine_item.classes_half = ClassesHalf::kMachine;
  RegScanLocation user_item = machine_item;
  user_item.classes_half = ClassesHalf::kUser;
  REQUIRE(backup.Open());
  CHECK(backup.CleanItem(user_item, CleanKey) == kRemoved);
  CHECK(backup.CleanItem(machine_item, CleanKey) == kRemoved);
  CHECK_FALSE(user.Exists());
  CHECK_FALSE(machine.Exists());
  CHECK(restorer->RestoreNewest() == S_OK);
  CHECK(user.Dump() == user_before);
  CHECK(machine.Dump() == machine_before);

  // The user's key hid one that only the system may write.
  machine.Deny({}, KEY_SET_VALUE);
  CHECK(backup.CleanItem(user_item, CleanKey) == kRemoved);
  CHECK(restorer->RestoreNewest() == S_OK);
  CHECK(user.Dump() == user_before);
}

LSTATUS WINAPI RefuseNewAccessList(HKEY, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR) {
  return ERROR_ACCESS_DENIED;
}

LSTATUS MustNotBeCalled(const RegScanLocation&, const RegKey&) {
  FAIL_CHECK("the item would have been removed");
  return ERROR_SUCCESS;
}

TEST_CASE_FIXTURE(BackupFixture,
                  "a tree that denies reading is taken over, or else stays, as in a user's hive") {
  const RegScanLocation machine_place{.root = HKEY_LOCAL_MACHINE, .key_path = place.key_path};
  const TestKey machine_key(machine_place.root, machine_place.key_path);
  for (const TestKey* tested : {&machine_key, &key}) {
    tested->Set(L"tree\\a", L"v", DwordValue(1));
    tested->Set(L"tree\\b\\c", L"v", DwordValue(2));
    tested->Deny(L"tree\\b", KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS);
  }
  const Texts before = machine_key.Dump();
  const std::wstring machine_list = machine_key.AccessList(L"tree\\b");
  REQUIRE(backup.Open());
  {
    const ImportHook hook(nullptr, "RegSetKeySecurity", RefuseNewAccessList);
    CHECK(backup.CleanItem(machine_place.SubKey(L"tree"), MustNotBeCalled) == kItemFailed);
  }
  const Texts user_before = key.Dump();
  const std::wstring user_list = key.AccessList(L"tree\\b");
  CHECK(backup.CleanItem(place.SubKey(L"tree"), MustNotBeCalled) == kItemFailed);
  CHECK(key.Dump() == user_before);
  CHECK(key.AccessList(L"tree\\b") == user_list);

  CHECK(backup.CleanItem(machine_place.SubKey(L"tree"), CleanKey) == kRemoved);
  CHECK(Query("SELECT count(*) FROM datainfo") == Texts{L"2"});
  CHECK(restorer->RestoreNewest() == S_OK);
  CHECK(machine_key.Dump() == before);
  CHECK(machine_key.AccessList(L"tree\\b") == machine_list);
}

TEST_CASE_FIXTURE(BackupFixture,
                  "a restore writes nothing through a link out of the user's hives") {
  key.Set(L"a\\b", L"v", DwordValue(1));
  REQUIRE(backup.Open());
  CHECK(backup.CleanItem(place.SubKey(L"a"), CleanKey) == kRemoved);
  backup.Close();
  const TestKey other(HKEY_LOCAL_MACHINE, L"Software\\JunkSweepOther");
  key.Link(L"a", other, {});
  CHECK(restorer->RestoreNewest() == E_FAIL);
  CHECK(other.Dump() == Texts{other.Path()});
}

TEST_CASE_FIXTURE(BackupFixture, "what could not be brought back exactly stays") {
  const std::wstring half_a_pair(1, 0xD800);
  key.Set(L"value name", half_a_pair, DwordValue(1));
  key.SetWithZeroInName(L"zero", std::wstring(L"a\0b", 3), DwordValue(1));
  key.Create(L"key name\\" + half_a_pair);
  std::wstring deep = L"deep";
  while (deep.size() < 100) key.Create(deep += L"\\d");
  key.Set(L"unreadable", L"v", DwordValue(1));
  key.Deny(L"unreadable", KEY_QUERY_VALUE);

  key.Create(L"link");
  RegValue target = TextValue(L"\\Registry\\Machine\\System\\JunkSweepTest", REG_LINK);
  target.data.resize(target.data.size() - sizeof(wchar_t));
  const TestKey behind_link(HKEY_LOCAL_MACHINE, L"System\\JunkSweepTest");
  const RegKey link = RegKey::Create(place.root, key.Path(L"link\\l"), KEY_ALL_ACCESS,
                                     RegView::kDefault, REG_OPTION_CREATE_LINK);
  const ScopeExit remove_link([&] { RegDeleteKeyW(link.get(), L""); });
  REQUIRE(link.Write(L"SymbolicLinkValue", target) == ERROR_SUCCESS);

  REQUIRE(backup.Open());
  for (const std::wstring name :
       {L"value name", L"zero", L"key name", L"deep", L"link", L"link\\l"}) {
    CAPTURE(name);
    CHECK(backup.CleanItem(place.SubKey(name), MustNotBeCalled) == kItemFailed);
  }
  CHECK(backup.CleanItem({.root = place.root, .key_path = L"\\"}, MustNotBeCalled) == kItemFailed);
  CHECK(backup.CleanItem(place.SubKey(L"value name").Value(half_a_pair), CleanValue) ==
        kItemFailed);
  CHECK(backup.CleanItem(place.SubKey(L"unreadable").Value(L"v"), CleanValue) == kItemFailed);
  CHECK(Summary().total_count == 0);
}

}  // namespace

}  // namespace zjunksweep

#include "core/registry/real_key_name.h"
#include "support/import_hook.h"
#include "uninstallitem/uninstall_host.h"

namespace zjunksweep {
namespace {

constexpr std::wstring_view kPrefix = L"ZResidualItemIml::CleanReg->";

// What each record says behind the key's path.
Texts LoggedResults() {
  Texts results = RecordsStartingWith(kPrefix);
  for (std::wstring& record : results) record.erase(0, record.rfind(L'{'));
  return results;
}

LSTATUS WINAPI RefuseToOpen(HKEY, const wchar_t*, DWORD, REGSAM, HKEY*) {
  return ERROR_ACCESS_DENIED;
}

LSTATUS WINAPI RefuseToDelete(HKEY, const wchar_t*) { return ERROR_ACCESS_DENIED; }

LSTATUS WINAPI RefuseNewAccessList(HKEY, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR) {
  return ERROR_ACCESS_DENIED;
}

// A program that is gone from its main folder, which is there.
struct KeyHost : UninstallHost {
  KeyHost() { MakeFolder(WorkPath(L"Foo")); }
};

TEST_CASE_FIXTURE(KeyHost, "key trees and values are deleted, whatever their access lists") {
  for (const wchar_t* name : {L"Tree\\Denied\\Below", L"BySid", L"Capital"}) user_key.Create(name);
  user_key.Deny(L"Tree\\Denied", KEY_ENUMERATE_SUB_KEYS | DELETE);
  user_key.Deny(L"Tree", KEY_QUERY_VALUE | DELETE);
  user_key.Set(L"Values", L"Gone", DwordValue(1));
  user_key.Set(L"Values", L"Kept", DwordValue(1));
  ItemLeaving(
      LR"(
      <delreg keypath='{user}\Values' valname='Missing'/>
      <delreg keypath='{user}\Values' valname='Gone'/>
      <delreg keypath='{user}\\Tree\'/>
      <delreg keypath='HKEY_CURRENT_USER'/>
      <delreg keypath='hkey_users\{sid}\Software\JunkSweepTest\BySid'/>
      <delreg keypath='HKEY_USERS\{SID}\Software\JunkSweepTest\Capital'/>)")
      ->Clean();
  CHECK(LoggedResults() == Texts{L"{2}", L"{0}", L"{0}", L"{0}", L"{0}"});
  CHECK(WasLogged(Concat(kPrefix, L"hkey_users\\S-1-5-")));
  CHECK_FALSE(user_key.Exists(L"Tree"));
  CHECK_FALSE(user_key.Exists(L"BySid"));
  CHECK(user_key.Exists(L"Capital"));
  CHECK_FALSE(user_key.Get(L"Values", L"Gone"));
  CHECK(user_key.Get(L"Values", L"Kept"));
}

TEST_CASE_FIXTURE(KeyHost, "system keys and whole hives are spared in every spelling") {
  const Texts paths = {
      LR"(HKEY_CURRENT_USER\Software)",
      LR"(HKEY_CURRENT_USER\Software\)",
      LR"(HKEY_CURRENT_USER\\Control Panel)",
      LR"(HKEY_LOCAL_MACHINE\SOFTWARE\\Microsoft\Windows\CurrentVersion)",
      LR"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services)",
      LR"(HKEY_LOCAL_MACHINE\SOFTWARE\Wow6432Node\Microsoft\Windows\CurrentVersion\App Paths)",
      LR"(HKEY_LOCAL_MACHINE\SOFTWARE\Wow6432Node\Microsoft\Windows\CurrentVersion\Explorer)",
      LR"(HKEY_LOCAL_MACHINE\software\wow6432node\Policies\Microsoft)",
      LR"(HKEY_LOCAL_MACHINE\)",
      LR"(HKEY_USERS\{sid})",
      LR"(HKEY_USERS\{sid}_Classes\\)",
      LR"(HKEY_USERS\\{sid}\Software\Microsoft)",
  };
  std::wstring rules;
  for (const std::wstring& path : paths) rules += L"<delreg keypath='" + path + L"'/>";
  const auto item =
      ItemLeaving(rules + LR"(<delreg keypath='HKEY_CURRENT_USER\Software' valname='Foo'/>)");
  // So that a miss cannot ruin the registry that all tests share.
  const ImportHook hook(library.module(), "RegOpenKeyExW", RefuseToOpen);
  item->Clean();

  const Texts records = RecordsStartingWith(kPrefix);
  REQUIRE(records.size() == paths.size() + 1);
  CHECK(records.front() == Concat(kPrefix, paths.front(), L" is in whitelist"));
  for (size_t i = 0; i < paths.size(); ++i) CHECK_MESSAGE(records[i].ends_with(L"whitelist"), i);
  CHECK(records.back() == Concat(kPrefix, L"HKEY_CURRENT_USER\\Software{5}"));
}

TEST_CASE_FIXTURE(KeyHost, "the name of another hive is not taken for the machine's") {
  const TestKey machine(HKEY_LOCAL_MACHINE, kProgramKey);
  machine.Set(L"Kept", L"v", DwordValue(1));
  machine.Create(L"Gone");
  std::wstring rules;
  constexpr const wchar_t* kRoots[] = {
      L"HKEY_CLASSES_ROOT",   L"HKEY_CURRENT_CONFIG", L"HKCR", L"hkcu", L"HKU", L"HKCC", L"HKLM",
      L"HKEY_LOCAL_MACHINE ", L"HKEY_LOCAL_MACHIN"};
  for (const wchar_t* root : kRoots)
    rules += Concat(L"<delreg keypath='", root, L"\\", machine.Path(L"Kept"), L"'/>");
  rules += Concat(L"<delreg keypath='HKLM\\", machine.Path(L"Kept"), L"' valname='v'/>");
  const auto item = ItemLeaving(
      Concat(rules, L"<delreg keypath='HKEY_LOCAL_MACHINE\\", machine.Path(L"Gone"), L"'/>"));
  CHECK(item->Clean() == TRUE);
  Texts expected(std::size(kRoots) + 1, L"{87}");
  expected.push_back(L"{0}");
  CHECK(LoggedResults() == expected);
  CHECK(machine.Get(L"Kept", L"v"));
  CHECK_FALSE(machine.Exists(L"Gone"));
  CHECK(item->GetFailedCount() == std::size(kRoots) + 1);
}

TEST_CASE_FIXTURE(KeyHost, "leftover keys go in the item's own view only @wow64") {
  const TestKey native(HKEY_LOCAL_MACHINE, kProgramKey, RegView::k64Bit);
  const TestKey redirected(HKEY_LOCAL_MACHINE, kProgramKey, RegView::k32Bit);
  constexpr wchar_t kRules[] =
      LR"(<installpath><regkey path='{user}' valname='Folder'/></installpath>
          <kernel><file name='gone.exe'/></kernel>
          <extend><delreg keypath='{machine}\Tree'/><delreg keypath='{machine}' valname='v'/></extend>)";
  for (const bool is_native : {true, false}) {
    CAPTURE(is_native);
    for (const TestKey* key : {&native, &redirected}) {
      key->Create(L"Tree\\Sub");
      key->Set({}, L"v", DwordValue(1));
    }
    // The host's text names the main folder for the 64-bit view only.
    CHECK(ItemOf(kRules, is_native ? WorkPath(L"Foo") : L"")->Clean() == TRUE);
    const TestKey& own = is_native ? native : redirected;
    const TestKey& other = is_native ? redirected : native;
    CHECK_FALSE(own.Exists(L"Tree"));
    CHECK_FALSE(own.Get({}, L"v"));
    CHECK(other.Exists(L"Tree\\Sub"));
    CHECK(other.Get({}, L"v"));
  }
}

TEST_CASE_FIXTURE(KeyHost, "a system key is known through a link of the user's") {
  const auto software = GetRealKeyName(RegKey::Open(HKEY_CURRENT_USER, L"Software").get());
  REQUIRE(software);
  const RegKey link =
      RegKey::Create(HKEY_CURRENT_USER, user_key.Path(L"ToSoftware"),
                     KEY_SET_VALUE | KEY_CREATE_LINK, RegView::kDefault, REG_OPTION_CREATE_LINK);
  REQUIRE(RegSetValueExW(link.get(), L"SymbolicLinkValue", 0, REG_LINK,
                         reinterpret_cast<const BYTE*>(software->data()),
                         static_cast<DWORD>(software->size() * sizeof(wchar_t))) == ERROR_SUCCESS);
  const auto item = ItemLeaving(
      LR"(<delreg keypath='{user}\ToSoftware\Microsoft'/>
          <delreg keypath='{user}\ToSoftware\JunkSweepTest\Own'/>)");
  // So that a miss cannot ruin the registry that all tests share.
  const ImportHook refuse_list(library.module(), "RegSetKeySecurity", RefuseNewAccessList);
  const ImportHook refuse_delete(library.module(), "RegDeleteKeyW", RefuseToDelete);
  user_key.Create(L"Own");
  item->Clean();
  CHECK(RecordsStartingWith(kPrefix) == Texts{Concat(kPrefix, L"HKEY_CURRENT_USER\\", kProgramKey,
                                                     L"\\ToSoftware\\Microsoft is in whitelist"),
                                              Concat(kPrefix, L"HKEY_CURRENT_USER\\", kProgramKey,
                                                     L"\\ToSoftware\\JunkSweepTest\\Own{5}")});
}

// A tree of a key that some other program owns, with a list of its own below it. On a 32-bit
// system both views are one.
struct ForeignTree {
  explicit ForeignTree(RegView view)
      : key(HKEY_LOCAL_MACHINE,
            view == RegView::k64Bit ? L"Software\\JunkSweepNative" : L"Software\\JunkSweepOther",
            view) {
    key.Set({}, L"v", DwordValue(1));
    key.Set(L"Sub", L"w", DwordValue(2));
    key.Deny(L"Sub", KEY_SET_VALUE);
  }

  // Its keys, values and access lists.
  Texts State() const {
    Texts state = key.Dump();
    state.push_back(key.AccessList());
    state.push_back(key.AccessList(L"Sub"));
    return state;
  }

  TestKey key;
};

TEST_CASE_FIXTURE(KeyHost, "a link in a leftover tree, or a leftover that is one, goes alone") {
  const ForeignTree native(RegView::k64Bit);
  const ForeignTree redirected(RegView::k32Bit);
  const Texts before[] = {native.State(), redirected.State()};
  const TestKey machine(HKEY_LOCAL_MACHINE, kProgramKey, RegView::k32Bit);
  user_key.Link(L"Tree\\ToNative", native.key, {});
  user_key.Link(L"Tree\\Sub\\ToOther", redirected.key, {});
  user_key.Deny(L"Tree", KEY_ENUMERATE_SUB_KEYS | DELETE);
  user_key.Link(L"Link", redirected.key, {});
  machine.Link(L"Tree\\ToNative", native.key, {});
  machine.Link(L"Tree\\ToSub", redirected.key, L"Sub");

  ItemLeaving(
      L"<delreg keypath='{user}\\Tree'/><delreg keypath='{user}\\Link'/>"
      L"<delreg keypath='{machine}\\Tree'/>")
      ->Clean();
  CHECK(LoggedResults() == Texts(3, L"{0}"));
  CHECK_FALSE(user_key.Exists(L"Tree"));
  CHECK_FALSE(user_key.Exists(L"Link"));
  CHECK_FALSE(machine.Exists(L"Tree"));
  CHECK(native.State() == before[0]);
  CHECK(redirected.State() == before[1]);
}

TEST_CASE_FIXTURE(KeyHost, "a leftover reached through a link out of the user's hives stays") {
  const ForeignTree other(RegView::k32Bit);
  const Texts before = other.State();
  user_key.Link(L"Out", other.key, {});
  user_key.Set(L"Own\\Sub", L"w", DwordValue(1));
  user_key.Link(L"In", user_key, L"Own");
  ItemLeaving(
      LR"(<delreg keypath='{user}\Out\Sub'/><delreg keypath='{user}\Out' valname='v'/>
          <delreg keypath='HKEY_USERS\{sid}\Software\JunkSweepTest\Out\Sub'/>
          <delreg keypath='HKEY_USERS\{sid}\Software\JunkSweepTest\Out' valname='v'/>
          <delreg keypath='{user}\In\Sub' valname='w'/><delreg keypath='{user}\In\Sub'/>)")
      ->Clean();
  CHECK(LoggedResults() == Texts{L"{5}", L"{5}", L"{5}", L"{5}", L"{0}", L"{0}"});
  CHECK(other.State() == before);
  CHECK_FALSE(user_key.Exists(L"Own\\Sub"));
}

const ImportHook* access_list_hook = nullptr;
Texts changed_keys;

// Refuses to change the key "x" below "a".
LSTATUS WINAPI RefuseBelowA(HKEY key, SECURITY_INFORMATION part, PSECURITY_DESCRIPTOR list) {
  const std::wstring name = GetRealKeyName(key).value_or(L"");
  // A key that is gone has no name.
  if (!name.empty()) changed_keys.push_back(name.substr(name.find(L"\\Tree")));
  if (name.ends_with(L"\\a\\x")) return ERROR_ACCESS_DENIED;
  return access_list_hook->original<decltype(RegSetKeySecurity)>()(key, part, list);
}

TEST_CASE_FIXTURE(KeyHost, "a key that refuses a new access list ends the whole take-over") {
  for (const wchar_t* name : {L"Tree\\a\\x", L"Tree\\a\\y", L"Tree\\b"}) user_key.Create(name);
  const auto item = ItemLeaving(L"<delreg keypath='{user}\\Tree'/>");
  const ImportHook hook(library.module(), "RegSetKeySecurity", RefuseBelowA);
  access_list_hook = &hook;
  changed_keys.clear();
  item->Clean();
  CHECK(changed_keys == Texts{L"\\Tree", L"\\Tree\\a", L"\\Tree\\a\\x"});
}

TEST_CASE_FIXTURE(KeyHost, "a tree that could not be removed gets its access lists back") {
  user_key.Create(L"Tree\\a\\b");
  user_key.Deny(L"Tree\\a", KEY_SET_VALUE);
  user_key.Deny(L"Tree", KEY_QUERY_VALUE);
  const auto lists = [&] {
    return Texts{user_key.AccessList(L"Tree"), user_key.AccessList(L"Tree\\a"),
                 user_key.AccessList(L"Tree\\a\\b")};
  };
  const Texts before = lists();
  user_key.Set({}, L"v", DwordValue(1));
  const auto item = ItemLeaving(
      L"<delreg keypath='{user}\\Tree'/><delreg keypath='{user}' valname='v'/>"
      L"<delreg keypath='{user}' valname='Missing'/>");
  {
    const ImportHook keys(library.module(), "RegDeleteKeyW", RefuseToDelete);
    const ImportHook values(library.module(), "RegDeleteValueW", RefuseToDelete);
    CHECK(item->Clean() == TRUE);
  }
  CHECK(LoggedResults() == Texts{L"{5}", L"{5}", L"{5}"});
  CHECK(lists() == before);
  CHECK(item->GetFailedCount() == 3);
  CHECK(item->GetFailedSizeKB() == 0);
  // The tally is that of the last clean.
  item->Clean();
  CHECK(LoggedResults() == Texts{L"{5}", L"{5}", L"{5}", L"{0}", L"{0}", L"{2}"});
  CHECK(item->GetFailedCount() == 0);
  CHECK_FALSE(user_key.Exists(L"Tree"));
}

}  // namespace

}  // namespace zjunksweep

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

TEST_CASE_FIXTURE(UninstallHost, "key trees and values are deleted, whatever their access lists") {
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

TEST_CASE_FIXTURE(UninstallHost, "system keys and whole hives are spared in every spelling") {
  const Texts paths = {
      LR"(HKEY_CURRENT_USER\Software)",
      LR"(HKEY_CURRENT_USER\Software\)",
      LR"(HKEY_CURRENT_USER\\Control Panel)",
      LR"(HKEY_LOCAL_MACHINE\SOFTWARE\\Microsoft\Windows\CurrentVersion)",
      LR"(HKLM\System\CurrentControlSet\Services)",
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

TEST_CASE_FIXTURE(UninstallHost, "the name of another hive is not taken for the machine's") {
  const TestKey machine(HKEY_LOCAL_MACHINE, kProgramKey);
  machine.Set(L"Kept", L"v", DwordValue(1));
  machine.Create(L"Gone");
  std::wstring rules;
  for (const wchar_t* root :
       {L"HKEY_CLASSES_ROOT", L"HKEY_CURRENT_CONFIG", L"HKCR", L"hkcu", L"HKU", L"HKCC"}) {
    rules += Concat(L"<delreg keypath='", root, L"\\", machine.Path(L"Kept"), L"'/>");
  }
  rules += Concat(L"<delreg keypath='HKCU\\", machine.Path(L"Kept"), L"' valname='v'/>");
  ItemLeaving(Concat(rules, L"<delreg keypath='HKLM\\", machine.Path(L"Gone"), L"'/>"))->Clean();
  Texts expected(7, L"{87}");
  expected.push_back(L"{0}");
  CHECK(LoggedResults() == expected);
  CHECK(machine.Get(L"Kept", L"v"));
  CHECK_FALSE(machine.Exists(L"Gone"));
}

TEST_CASE_FIXTURE(UninstallHost, "the 64-bit view is tried only after a failure @wow64") {
  const TestKey native(HKEY_LOCAL_MACHINE, kProgramKey, RegView::k64Bit);
  const TestKey redirected(HKEY_LOCAL_MACHINE, kProgramKey, RegView::k32Bit);
  for (const TestKey* key : {&native, &redirected}) key->Create(L"Both");
  native.Create(L"Native");
  native.Set({}, L"v", DwordValue(1));
  ItemLeaving(
      LR"(<delreg keypath='{machine}\Both'/><delreg keypath='{machine}\Native'/>
                  <delreg keypath='{machine}' valname='v'/>)")
      ->Clean();
  CHECK_FALSE(redirected.Exists(L"Both"));
  CHECK(native.Exists(L"Both"));
  CHECK(native.Exists(L"Native"));
  CHECK_FALSE(native.Get({}, L"v"));
}

}  // namespace

}  // namespace zjunksweep

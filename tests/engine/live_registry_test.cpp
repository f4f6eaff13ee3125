// Entries in the forms that working machines hold are kept; dead ones beside them are cleaned and
// restored.
#include "core/platform/win32.h"

#include <sddl.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/platform/scope_exit.h"
#include "core/platform/wow64.h"
#include "core/registry/key_removal.h"
#include "core/registry/real_key_name.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/planted_entries.h"
#include "support/process_usage.h"
#include "support/refused_looks.h"
#include "support/reg_backup.h"
#include "support/registry.h"
#include "support/stock.h"
#include "support/test.h"
#include "support/user_rights.h"

namespace zjunksweep {
namespace {

constexpr std::wstring_view kMarker = L"zjsl";
const std::initializer_list<uint32_t> kAllItems = {kFirstRegistryItem, kFirstRegistryItem + 1,
                                                   kFirstRegistryItem + 2, kLastRegistryItem};
const std::wstring kRun = LR"(HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";
const std::wstring kUserRun = LR"(HKCU\Software\Microsoft\Windows\CurrentVersion\Run)";
const std::wstring kAppPaths = LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\)";

std::string RegistryRules() {
  std::vector<TestItem> items;
  for (const uint32_t id : kAllItems) items.push_back({id, kRegistryCategory});
  return RuleXml(items);
}

struct RegistryEngine : TestEngine {
  RegistryEngine() : TestEngine(RegistryRules()) { (*this)->SetIncludeRegistryCategory(1); }

  // Only the items that the test planted, sorted, without the notes of files that are there.
  Texts ScanPlanted(std::initializer_list<uint32_t> items = kAllItems) {
    Scan(items);
    Texts paths;
    for (const auto& [message, path] : host.found) {
      if (message.kept != 0) paths.push_back(path);
    }
    std::ranges::sort(paths);
    return Planted(paths);
  }
  Texts CleanPlanted(std::initializer_list<uint32_t> items = kAllItems) {
    return Planted(Clean(items));
  }

  static Texts Planted(Texts lines) {
    std::erase_if(
        lines, [](const std::wstring& line) { return line.find(kMarker) == std::wstring::npos; });
    return lines;
  }
};

// Everything that a clean of the four items may touch, as sorted lines.
Texts DumpRegistry() {
  Texts lines;
  for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    for (const wchar_t* tree : {L"Software", L"System\\CurrentControlSet\\Services"}) {
      std::ranges::move(DumpKeyTree(root, tree, RegView::k64Bit), std::back_inserter(lines));
    }
  }
  // The system writes these by itself, when the filter's download checks a signature.
  std::erase_if(lines, [](const std::wstring& line) {
    return line.find(L"\\Wintrust") != std::wstring::npos;
  });
  std::ranges::sort(lines);
  return lines;
}

constexpr std::wstring_view kNotReady = L"C:\\zjslnotready";

DWORD WINAPI FailNotReady(const wchar_t* path) {
  if (!std::wstring_view(path).starts_with(kNotReady)) return GetFileAttributesW(path);
  SetLastError(ERROR_NOT_READY);
  return INVALID_FILE_ATTRIBUTES;
}

// Windows shows the user's classes through HKEY_CLASSES_ROOT in place of the machine's keys of the
// same name; Wine shows the machine's alone. This lays the user's over them for the types named
// "zjslm.".
LSTATUS WINAPI OpenMergedClasses(HKEY parent, const wchar_t* path, DWORD options, REGSAM access,
                                 HKEY* key) {
  if (parent == HKEY_CLASSES_ROOT && path != nullptr &&
      std::wstring_view(path).starts_with(L"zjslm.")) {
    const std::wstring user_path = Concat(L"Software\\Classes\\", path);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, user_path.c_str(), options, access, key) == ERROR_SUCCESS)
      return ERROR_SUCCESS;
  }
  return RegOpenKeyExW(parent, path, options, access, key);
}

TEST_CASE("what cannot be judged dead is kept, and dead entries beside it go and come back") {
  PlantedEntries planted;
  const auto machine = [&](const std::wstring& path, const std::wstring& name,
                           const RegValue& value) {
    planted.Set(path, name, value, RegView::kDefault);
  };
  const std::wstring gone = L"C:\\gone\\zjsl.exe";
  const std::wstring uninstall = LR"(HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\)";
  const std::wstring classes = L"HKCR\\";

  // Programs on drives that are absent, removable, another machine's or not ready.
  const std::pair<const wchar_t*, const wchar_t*> runs[] = {
      {L"zjsl_absent", L"Q:\\Tools\\zjsl.exe"},
      {L"zjsl_removable", L"R:\\zjsl.exe"},
      {L"zjsl_remote", L"S:\\zjsl.exe"},
      {L"zjsl_disc", L"T:\\zjsl.exe"},
      {L"zjsl_not_ready", L"C:\\zjslnotready\\zjsl.exe"}};
  for (const auto& [name, program] : runs)
    machine(kRun, name, TextValue(Concat(program, L" /tray")));
  // The same drive in the kernel's spellings.
  machine(kRun, L"zjsl_absent_kernel", TextValue(L"\\??\\Q:\\Tools\\zjsl.exe"));
  machine(kRun, L"zjsl_absent_long", TextValue(L"\\\\?\\Q:\\Tools\\zjsl.exe"));
  machine(uninstall + L"zjsl_absent", L"UninstallString", TextValue(L"Q:\\Tools\\zjslun.exe /x"));
  machine(L"HKLM\\" + kAppPaths + L"zjsl_absent.exe", L"", TextValue(L"Q:\\Tools\\zjsl.exe"));
  machine(classes + L"zjsl.absent\\shell\\open\\command", L"",
          TextValue(L"\"Q:\\Tools\\zjsl.exe\" \"%1\""));
  machine(classes + L"zjsl.absent\\DefaultIcon", L"", TextValue(L"Q:\\Tools\\zjsl.exe,0"));
  machine(
      LR"(HKLM\SYSTEM\CurrentControlSet\services\SharedAccess\Parameters\FirewallPolicy\)"
      LR"(StandardProfile\AuthorizedApplications\List)",
      L"Q:\\Tools\\zjsl.exe", TextValue(L"Q:\\Tools\\zjsl.exe:*:Enabled:zjsl"));
  machine(LR"(HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Fonts)", L"zjsl (TrueType)",
          TextValue(L"Q:\\Fonts\\zjsl.ttf"));
  machine(LR"(HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\SharedDlls)", L"Q:\\Tools\\zjsl.dll",
          DwordValue(1));
  machine(LR"(HKLM\SOFTWARE\Microsoft\Windows\Help)", L"zjsl.hlp", TextValue(L"Q:\\Help"));

  // Bare program names that App Paths of the machine or the user, in either view, name.
  const std::wstring program = MakeFile(WorkPath(L"zjslapp.exe"));
  machine(L"HKLM\\" + kAppPaths + L"zjslapp.exe", L"", TextValue(program));
  planted.Set(L"HKLM\\" + kAppPaths + L"zjsl32.exe", L"", TextValue(program), RegView::k32Bit);
  planted.Set(L"HKCU\\" + kAppPaths + L"zjsluser.exe", L"", TextValue(L'"' + program + L'"'));
  machine(kRun, L"zjsl_bare", TextValue(L"zjslapp.exe /tray"));
  machine(kRun, L"zjsl_bare32", TextValue(L"zjsl32 /tray"));
  machine(uninstall + L"zjsl_bare", L"UninstallString", TextValue(L"zjsluser.exe /uninstall"));
  machine(classes + L"zjsl.bare\\shell\\open\\command", L"", TextValue(L"zjslapp.exe \"%1\""));
  machine(kRun, L"zjsl_nowhere", TextValue(L"zjslnowhere.exe /tray"));
  // A 64-bit program that only the native folders along the machine's Path hold.
  const std::wstring native_program = L"C:\\windows\\system32\\wbem\\zjslnative.exe";
  {
    const ScopedNoFsRedirection native_view;
    MakeFile(native_program);
  }
  const ScopeExit remove_native_program([&] {
    const ScopedNoFsRedirection native_view;
    DeleteFileW(native_program.c_str());
  });
  planted.Set(kRun, L"zjsl_native", TextValue(L"zjslnative.exe -q"), RegView::k64Bit);

  // Resource names of the shell's cache, judged by their modules.
  const std::wstring mui_cache =
      L"HKCU\\Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache";
  const std::wstring module = MakeFile(WorkPath(L"zjslmui.dll"));
  planted.Set(mui_cache, Concat(L"@", module, L",-101"), TextValue(L"zjsl"));
  planted.Set(mui_cache, L"@C:\\gone\\zjslmui.dll,-7", TextValue(L"zjsl"));

  // A user's choice of a registered type, for an extension that has no class of its own.
  const std::wstring file_exts =
      L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\";
  machine(classes + L"zjsl.chosen\\shell\\open\\command", L"",
          TextValue(L"C:\\windows\\notepad.exe \"%1\""));
  planted.Set(file_exts + L".zjsl4\\UserChoice", L"Progid", TextValue(L"zjsl.chosen"));
  planted.Set(file_exts + L".zjsl5\\UserChoice", L"Progid", TextValue(L"zjsl.unchosen"));

  // A machine's extension whose type only the user's classes register.
  machine(classes + L".zjsl3", L"", TextValue(L"zjslm.usertype"));
  planted.Set(L"HKCU\\Software\\Classes\\zjslm.usertype\\shell\\open\\command", L"",
              TextValue(L"C:\\windows\\notepad.exe \"%1\""));

  // Verbs that the shell runs through the installer or a handler, whatever their text says.
  for (const wchar_t* type : {L"zjsl.advertised", L"zjsl.delegated", L"zjsl.dead"}) {
    machine(Concat(classes, type, L"\\shell\\open\\command"), L"",
            TextValue(Concat(L"\"", gone, L"\" \"%1\"")));
  }
  machine(classes + L"zjsl.advertised\\shell\\open\\command", L"command",
          {REG_MULTI_SZ, std::string("a\0b\0c\0\0\0\0", 10)});
  machine(classes + L"zjsl.delegated\\shell\\open\\command", L"DelegateExecute",
          TextValue(L"{11111111-2222-3333-4444-555555555555}"));

  // An extension whose type is gone, but which says more of its files.
  for (const wchar_t* extension : {L".zjsl1", L".zjsl2"})
    machine(classes + extension, L"", TextValue(L"zjsl.notype"));
  machine(classes + L".zjsl1", L"Content Type", TextValue(L"text/plain"));
  machine(classes + L".zjsl1", L"PerceivedType", TextValue(L"text"));

  // A handler whose class only 32-bit programs see.
  const std::wstring only_32_bit = L"{7A6A736C-0000-0000-0000-000000000032}";
  planted.Set(L"HKCR\\CLSID\\" + only_32_bit, L"", TextValue(L"zjsl"), RegView::k32Bit);
  machine(L"HKLM\\SOFTWARE\\Classes\\zjsl.handler\\ShellEx", L"", TextValue(only_32_bit));
  machine(L"HKLM\\SOFTWARE\\Classes\\zjsl.handler2\\ShellEx", L"",
          TextValue(L"{7A6A736C-0000-0000-0000-000000000000}"));

  const Texts before = DumpRegistry();
  RegistryEngine engine;
  const OtherDrives drives(engine.module());
  const ImportHook attributes(engine.module(), "GetFileAttributesW", FailNotReady);
  const ImportHook merged_classes(engine.module(), "RegOpenKeyExW", OpenMergedClasses);
  const Library library;
  const auto restorer = library.Create<IZCleanRegBackup>();
  const ScopeExit put_back([&] { restorer->RestoreAll(); });

  // A key that several scanners find is one item.
  const Texts dead = {
      L"HKCR\\.zjsl2\\",
      L"HKCR\\zjsl.dead\\shell\\open\\command\\",
      mui_cache + L"@C:\\gone\\zjslmui.dll,-7",
      file_exts + L".zjsl5\\",
      L"HKLM\\SOFTWARE\\Classes\\zjsl.handler2\\ShellEx\\",
      kRun + L"\\zjsl_nowhere",
  };
  CHECK(engine.ScanPlanted() == dead);
  Texts cleaned;
  for (const std::wstring& path : dead) cleaned.push_back(L"1 " + path);
  CHECK(engine.CleanPlanted() == cleaned);
  CHECK(restorer->RestoreNewest() == S_OK);
  CHECK(DumpRegistry() == before);
}

TEST_CASE("a value is one item in both views, and one that is gone already counts as cleaned") {
  PlantedEntries planted;
  planted.Set(kUserRun, L"zjsl_a", TextValue(L"C:\\gone\\zjsl.exe"));
  planted.Set(kUserRun, L"zjsl_b", TextValue(L"C:\\gone\\zjsl.exe"));
  planted.Set(kRun, L"zjsl_c", TextValue(L"C:\\gone\\zjsl.exe"), RegView::kDefault);
  const std::wstring item_start = kUserRun + L"\\zjsl_";
  RegistryEngine engine;
  const Library library;
  const ScopeExit put_back([&] { library.Create<IZCleanRegBackup>()->RestoreAll(); });
  CHECK(engine.ScanPlanted({kLastRegistryItem}) ==
        Texts{item_start + L"a", item_start + L"b", kRun + L"\\zjsl_c"});

  DeleteRegValue(HKEY_CURRENT_USER, kUserRun.substr(5), L"zjsl_b", RegView::kDefault);
  CHECK(engine.CleanPlanted({kLastRegistryItem}) ==
        Texts{L"1 " + item_start + L"a", L"1 " + item_start + L"b", L"1 " + kRun + L"\\zjsl_c"});
  CHECK_FALSE(WasLogged(L"Clean Regedit Failed"));
}

// As Windows answers for the token of winlogon.exe, which a clean holds on Windows 8.
LSTATUS WINAPI OpenImpersonatedUser(REGSAM access, HKEY* key) {
  if (!IsImpersonating()) return RegOpenCurrentUser(access, key);
  return RegOpenKeyExW(HKEY_USERS, L".DEFAULT", 0, access, key);
}

TEST_CASE("the user's hive is the process's user's, whatever token the clean holds @win8") {
  const ChildProcess winlogon = ChildProcess::Idle(WorkPath(L"winlogon.exe"));
  PlantedEntries planted;
  planted.Set(kUserRun, L"zjsl", TextValue(L"C:\\gone\\zjsl.exe"));
  planted.Create(L"HKCU\\Software\\zjslEmpty");
  RegistryEngine engine;
  const Library library;
  const ScopeExit put_back([&] { library.Create<IZCleanRegBackup>()->RestoreAll(); });
  const ImportHook hook(engine.module(), "RegOpenCurrentUser", OpenImpersonatedUser);
  const Texts found = engine.ScanPlanted({kLastRegistryItem});
  CHECK(found == Texts{kUserRun + L"\\zjsl", L"HKCU\\Software\\zjslEmpty\\"});
  Texts cleaned;
  for (const std::wstring& path : found) cleaned.push_back(L"1 " + path);
  CHECK(engine.CleanPlanted({kLastRegistryItem}) == cleaned);
}

TEST_CASE("a key of the user's hive that its access list keeps is not taken over") {
  const TestKey locked(HKEY_CURRENT_USER, L"Software\\zjslLocked");
  locked.Deny({}, DELETE);
  const std::wstring list = locked.AccessList();
  const TestKey open(HKEY_CURRENT_USER, L"Software\\zjslOpen");
  RegistryEngine engine;
  const Library library;
  const ScopeExit put_back([&] { library.Create<IZCleanRegBackup>()->RestoreAll(); });
  CHECK(engine.ScanPlanted({kLastRegistryItem}) ==
        Texts{L"HKCU\\Software\\zjslLocked\\", L"HKCU\\Software\\zjslOpen\\"});
  CHECK(engine.CleanPlanted({kLastRegistryItem}) ==
        Texts{L"0 HKCU\\Software\\zjslLocked\\", L"1 HKCU\\Software\\zjslOpen\\"});
  CHECK(locked.Exists());
  CHECK(locked.AccessList() == list);
}

// A key that the system owns below the user's hive, such as an empty Software\Policies, may be
// deleted by administrators while the user may only read it.
TEST_CASE("in the user's hive the clean removes only what the user could remove") {
  // Each case has entries of its own, since what failed once is not found again that day.
  std::wstring name;
  // The user may only read the keys whose names end so, and no key's name ends in a backslash.
  std::wstring_view refused_end = L"\\";
  Texts cleaned = {L"1 ", L"1 ", L"1 ", L"1 "};
  SUBCASE("the user may remove them") { name = L"zjslA"; }
  SUBCASE("the user may only read them") {
    name = L"zjslB";
    refused_end = {};
    cleaned = {L"0 ", L"0 ", L"0 ", L"1 "};
  }
  SUBCASE("the user may not remove a key below one") {
    name = L"zjslC";
    refused_end = L"\\zjslInner";
    cleaned = {L"0 ", L"1 ", L"1 ", L"1 "};
  }
  const std::wstring file_type =
      Concat(kUserRun.substr(0, kUserRun.rfind(L'\\')), L"\\Explorer\\FileExts\\.", name);
  const std::wstring policies = Concat(L"HKCU\\Software\\", name, L"Policies");
  PlantedEntries planted;
  planted.Set(file_type + L"\\zjslInner", L"zjsl", TextValue(L"zjsl"));
  planted.Set(kUserRun, name, TextValue(L"C:\\gone\\zjsl.exe"));
  planted.Create(policies);
  planted.Set(kRun, name, TextValue(L"C:\\gone\\zjsl.exe"), RegView::kDefault);
  const Texts found = {file_type + L"\\", Concat(kUserRun, L"\\", name), policies + L"\\",
                       Concat(kRun, L"\\", name)};
  for (size_t index = 0; index < found.size(); ++index) cleaned[index] += found[index];
  const Texts before = DumpRegistry();
  RegistryEngine engine;
  const Library library;
  const auto restorer = library.Create<IZCleanRegBackup>();
  const ScopeExit put_back([&] { restorer->RestoreAll(); });
  const UserRightsByKey rights(engine.module(), [&](const std::wstring& key) -> ACCESS_MASK {
    return EndsWithNoCase(key, refused_end) ? KEY_READ : KEY_ALL_ACCESS;
  });
  REQUIRE(engine.ScanPlanted() == found);

  Texts outcome = engine.CleanPlanted();
  std::ranges::sort(outcome);
  CHECK(outcome == cleaned);
  const auto is_kept = [&](size_t index) { return cleaned[index].starts_with(L'0'); };
  CHECK(RegKey::Open(HKEY_CURRENT_USER, file_type.substr(5) + L"\\zjslInner").error() ==
        (is_kept(0) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND));
  CHECK(RegKey::Open(HKEY_CURRENT_USER, kUserRun.substr(5)).Read(name).has_value() == is_kept(1));
  CHECK(RegKey::Open(HKEY_CURRENT_USER, policies.substr(5)).error() ==
        (is_kept(2) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND));
  // The machine's value is not asked about.
  const Texts asked = UserRightsByKey::asked();
  CHECK_FALSE(asked.empty());
  CHECK(std::ranges::all_of(asked, [](const std::wstring& key) { return IsInUsersHive(key); }));
  CHECK(restorer->RestoreNewest() == S_OK);
  CHECK(DumpRegistry() == before);
}

// An engine that sees the user's classes laid over the machine's, and a restore of all at the end.
struct MergedClassesEngine {
  ~MergedClassesEngine() { restorer->RestoreAll(); }

  // What the scan found of the planted entries, which must be one item.
  Texts ScanOne() {
    Texts found = engine.ScanPlanted();
    REQUIRE(found.size() == 1);
    return found;
  }

  RegistryEngine engine;
  const ImportHook hook{engine.module(), "RegOpenKeyExW", OpenMergedClasses};
  const Library library;
  const UniqueRef<IZCleanRegBackup> restorer = library.Create<IZCleanRegBackup>();
};

TEST_CASE("a class is cleaned only in the half of the classes in which it was found") {
  const std::wstring command = L"zjslm.type\\shell\\open\\command";
  const TestKey machine(HKEY_LOCAL_MACHINE, L"Software\\Classes\\zjslm.type");
  const TestKey user(HKEY_CURRENT_USER, L"Software\\Classes\\zjslm.type");
  machine.Set(L"shell\\open\\command", L"", TextValue(L"C:\\windows\\notepad.exe \"%1\""));
  user.Set(L"shell\\open\\command", L"", TextValue(L"C:\\gone\\zjslm.exe \"%1\""));
  const Texts machine_before = machine.Dump();
  const Texts user_before = user.Dump();
  MergedClassesEngine merged;
  RegistryEngine& engine = merged.engine;
  IZCleanRegBackup* const restorer = merged.restorer.get();
  // One key is one item, however many scanners find it and in whatever spelling.
  const Texts found = merged.ScanOne();
  CHECK(EqualsNoCase(found[0], L"HKCR\\zjslm.type\\shell\\open\\command\\"));

  // The item removes the user's key, or the user did so before the clean.
  bool is_backed_up = true;
  SUBCASE("there at the clean") {}
  SUBCASE("gone since the scan") {
    DeleteRegKeyTree(HKEY_CURRENT_USER, user.Path(), RegView::kDefault);
    is_backed_up = false;
  }
  CHECK(engine.CleanPlanted() == Texts{L"1 " + found[0]});
  CHECK(machine.Dump() == machine_before);
  CHECK_FALSE(user.Exists(L"shell\\open\\command"));
  CHECK(restorer->RestoreAll() == S_OK);
  CHECK(machine.Dump() == machine_before);
  CHECK(user.Dump() == (is_backed_up ? user_before : Texts{}));
}

// A dead start-menu entry of the user's, and a key of the user's hive that the user may only read,
// as the system's policies are, with a subkey of the dead entry's name. A link from the menu's
// folder of programs to the policy would lead the entry's name there.
struct PolicyBehindMenu {
  static constexpr wchar_t kPrograms[] = L"Start Menu2\\Programs";

  PolicyBehindMenu() {
    menu.Set(Concat(kPrograms, L"\\zjslDead"), L"DisableCMD", DwordValue(0));
    policy.Set(L"zjslDead", L"DisableCMD", DwordValue(1));
    UniqueLocal<PSECURITY_DESCRIPTOR> descriptor;
    REQUIRE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;;KA;;;SY)(A;;KA;;;BA)(A;;KR;;;WD)", SDDL_REVISION_1, descriptor.put(), nullptr));
    REQUIRE(RegSetKeySecurity(policy.Create(L"zjslDead").get(), DACL_SECURITY_INFORMATION,
                              descriptor.get()) == ERROR_SUCCESS);
  }

  // What the user's program does: the folder becomes a link to the policy, and back.
  void LinkPrograms() const {
    DeleteRegKeyTree(HKEY_CURRENT_USER, menu.Path(kPrograms), RegView::kDefault);
    menu.Link(kPrograms, policy, {});
  }
  void UnlinkPrograms() const {
    DeleteRegKeyTree(HKEY_CURRENT_USER, menu.Path(kPrograms), RegView::kDefault);
    menu.Create(kPrograms);
  }

  // Every value, and the access list of the key that the entry's name may lead to.
  static Texts State(const TestKey& key, std::wstring_view subkey) {
    Texts state = key.Dump();
    state.push_back(key.AccessList(subkey));
    return state;
  }
  Texts MenuState() const { return State(menu, Concat(kPrograms, L"\\zjslDead")); }
  Texts PolicyState() const { return State(policy, L"zjslDead"); }

  const TestKey menu{HKEY_CURRENT_USER,
                     L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder"};
  const TestKey policy{HKEY_CURRENT_USER, L"Software\\Policies\\zjslPolicy"};
};

const PolicyBehindMenu* linked_at_rights_check = nullptr;
const ImportHook* security_hook = nullptr;

// The check of the user's rights reads a key's owner, which the backup does not.
LSTATUS WINAPI LinkAtRightsCheck(HKEY key, SECURITY_INFORMATION parts,
                                 PSECURITY_DESCRIPTOR descriptor, DWORD* size) {
  if ((parts & OWNER_SECURITY_INFORMATION) != 0 && linked_at_rights_check != nullptr)
    std::exchange(linked_at_rights_check, nullptr)->LinkPrograms();
  return security_hook->original<decltype(RegGetKeySecurity)>()(key, parts, descriptor, size);
}

TEST_CASE("a clean and a restore change only the key that was judged, whatever links lead on") {
  const PolicyBehindMenu keys;
  const Texts menu_before = keys.MenuState();
  const Texts policy_before = keys.PolicyState();
  const std::wstring dead =
      Concat(L"HKCU\\", keys.menu.Path(PolicyBehindMenu::kPrograms), L"\\zjslDead\\");
  RegistryEngine engine;
  const UserRightsByKey rights(engine.module(), [](const std::wstring& key) -> ACCESS_MASK {
    return ContainsNoCase(key, L"\\zjslPolicy") ? KEY_READ : KEY_ALL_ACCESS;
  });
  const Library library;
  const auto restorer = library.Create<IZCleanRegBackup>();
  const ScopeExit put_back([&] {
    keys.UnlinkPrograms();
    restorer->RestoreAll();
  });
  REQUIRE(engine.ScanPlanted({kLastRegistryItem}) == Texts{dead});

  SUBCASE("the link is made after the clean") {
    CHECK(engine.CleanPlanted({kLastRegistryItem}) == Texts{L"1 " + dead});
    keys.LinkPrograms();
    CHECK(keys.PolicyState() == policy_before);
    // The item fails, and stays for another try.
    const uint32_t backed_up = RegBackupSummary(*restorer).total_count;
    CHECK(backed_up != 0);
    CHECK(restorer->RestoreAll() == E_FAIL);
    CHECK(keys.PolicyState() == policy_before);
    CHECK(RegBackupSummary(*restorer).total_count == backed_up);
    keys.UnlinkPrograms();
    CHECK(restorer->RestoreAll() == S_OK);
    CHECK(keys.MenuState() == menu_before);
  }
  // The user's program removes the entry with the folder that it makes a link, so the clean finds
  // the entry gone, and has nothing of it to bring back.
  SUBCASE("the link is made between the check of the user's rights and the removal") {
    const ImportHook hook(engine.module(), "RegGetKeySecurity", LinkAtRightsCheck);
    security_hook = &hook;
    linked_at_rights_check = &keys;
    CHECK(engine.CleanPlanted({kLastRegistryItem}) == Texts{L"0 " + dead});
    CHECK(linked_at_rights_check == nullptr);
    CHECK(restorer->RestoreAll() == S_OK);
  }
  CHECK(keys.PolicyState() == policy_before);
}

TEST_CASE("a class that links to another is cleaned as the key that was judged, in its half") {
  // The user's type links to the machine's other type, whose command is dead; the machine's own
  // type of the first name is alive.
  const TestKey live(HKEY_LOCAL_MACHINE, L"Software\\Classes\\zjslm.linked");
  live.Set(L"shell\\open\\command", L"", TextValue(L"C:\\windows\\notepad.exe \"%1\""));
  const TestKey dead(HKEY_LOCAL_MACHINE, L"Software\\Classes\\zjslm.target");
  dead.Set(L"shell\\open\\command", L"", TextValue(L"C:\\gone\\zjslm.exe \"%1\""));
  const TestKey user_classes(HKEY_CURRENT_USER, L"Software\\Classes\\zjslm.linked");
  DeleteRegKeyTree(HKEY_CURRENT_USER, user_classes.Path(), RegView::kDefault);
  user_classes.Link({}, dead, {});
  const Texts live_before = live.Dump();
  const Texts dead_before = dead.Dump();
  MergedClassesEngine merged;
  RegistryEngine& engine = merged.engine;
  IZCleanRegBackup* const restorer = merged.restorer.get();
  // One key, however many names lead to it.
  const Texts found = merged.ScanOne();
  CHECK(engine.CleanPlanted() == Texts{L"1 " + found[0]});
  CHECK(live.Dump() == live_before);
  CHECK_FALSE(dead.Exists(L"shell\\open\\command"));
  CHECK(restorer->RestoreAll() == S_OK);
  CHECK(live.Dump() == live_before);
  CHECK(dead.Dump() == dead_before);
}

const TestKey* swapped_class = nullptr;
const TestKey* swapped_to = nullptr;
const ImportHook* query_hook = nullptr;

// The last look of the check of an open command at its key is for a handler in its place. Right
// after it, the user's program turns the user's class into a link to another.
LSTATUS WINAPI LinkAfterJudgement(HKEY key, const wchar_t* name, DWORD* reserved, DWORD* type,
                                  BYTE* data, DWORD* size) {
  const LSTATUS status =
      query_hook->original<decltype(RegQueryValueExW)>()(key, name, reserved, type, data, size);
  if (swapped_class != nullptr && name != nullptr &&
      std::wstring_view(name) == L"DelegateExecute" &&
      ContainsNoCase(GetRealKeyName(key).value_or(L""), L"zjslm.swap\\shell\\open\\command")) {
    DeleteRegKeyTree(HKEY_CURRENT_USER, swapped_class->Path(), RegView::kDefault);
    std::exchange(swapped_class, nullptr)->Link({}, *swapped_to, {});
  }
  return status;
}

TEST_CASE("a scan names the key whose text it judged, though a link leads its path on since") {
  // The machine's type of the user's name is there for the walk of the classes to list the name.
  const TestKey listed(HKEY_LOCAL_MACHINE, L"Software\\Classes\\zjslm.swap");
  const TestKey live(HKEY_LOCAL_MACHINE, L"Software\\Classes\\zjslm.alive");
  for (const TestKey* key : {&listed, &live})
    key->Set(L"shell\\open\\command", L"", TextValue(L"C:\\windows\\notepad.exe \"%1\""));
  const TestKey user(HKEY_CURRENT_USER, L"Software\\Classes\\zjslm.swap");
  user.Set(L"shell\\open\\command", L"", TextValue(L"C:\\gone\\zjslm.exe \"%1\""));
  const Texts live_before = live.Dump();
  MergedClassesEngine merged;
  const ScopeExit unlink([&] {
    swapped_class = nullptr;
    DeleteRegKeyTree(HKEY_CURRENT_USER, user.Path(), RegView::kDefault);
  });
  {
    const ImportHook hook(merged.engine.module(), "RegQueryValueExW", LinkAfterJudgement);
    query_hook = &hook;
    swapped_to = &live;
    swapped_class = &user;
    merged.engine.ScanPlanted();
  }
  REQUIRE(swapped_class == nullptr);
  // Whatever the scan handed out, the machine's live command stays.
  for (const std::wstring& line : merged.engine.CleanPlanted()) CHECK(line.starts_with(L'0'));
  CHECK(live.Dump() == live_before);
}

}  // namespace

}  // namespace zjunksweep

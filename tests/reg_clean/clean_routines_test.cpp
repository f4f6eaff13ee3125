#include "reg_clean/clean_routines.h"

#include "reg_clean/backup_fixture.h"
#include "reg_clean/clean_failures.h"
#include "support/import_hook.h"
#include "support/library.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kTable[] = L"ravo_clear_reg_failure";
const RegScanLocation kPlace{L"Scanner", RegCategory::kFonts, HKEY_CURRENT_USER,
                             L"Software\\JunkSweepTest\\"};

LSTATUS WINAPI RefuseToDeleteKey(HKEY, const wchar_t*) { return ERROR_ACCESS_DENIED; }

TEST_CASE("failed cleans are logged, and reported once and in order") {
  InstallFromStock(L"zinfoc.dll");
  TurnOnDetailReports();
  const TestKey key(kPlace.root, kPlace.key_path);
  CHECK(CleanItemAlone(kPlace.SubKey(L"missing").Value(L"v"), CleanValue) == ERROR_SUCCESS);
  CHECK(CleanItemAlone(kPlace.Value(L"missing"), CleanValue) == ERROR_SUCCESS);
  CHECK(CleanItemAlone(kPlace.SubKey(L"missing"), CleanKey) == ERROR_SUCCESS);
  CHECK(ReadLog().empty());

  key.Set({}, L"v", TextValue(L"held"));
  key.Deny({}, KEY_SET_VALUE);
  CHECK(CleanItemAlone(kPlace.Value(L"v"), CleanValue) == ERROR_ACCESS_DENIED);
  {
    const ImportHook hook(nullptr, "RegDeleteKeyW", RefuseToDeleteKey);
    CHECK(CleanItemAlone(kPlace.Value(L"v"), CleanKey) == ERROR_ACCESS_DENIED);
  }
  const std::wstring error = FormatRegCleanError(ERROR_ACCESS_DENIED);
  CHECK(error.starts_with(L"{ errcode: 5, description: Access"));
  CHECK(error.ends_with(L"\r\n }"));
  CHECK(
      WasLogged(L"CRegistryData::CleanValue->Clean fail, ScannerName: Scanner, regkey: "
                L"HKCU\\Software\\JunkSweepTest\\v, apierror: RegDeleteValueW->{ errcode: 5, "));
  CHECK(
      WasLogged(L"CRegistryData::CleanKey->Clean fail, ScannerName: Scanner, regkey: "
                L"HKCU\\Software\\JunkSweepTest\\, apierror: SHDeleteKeyW->{ errcode: 5, "));

  GetRegCleanFailureList().SendRegCleanFailureReports();
  GetRegCleanFailureList().SendRegCleanFailureReports();
  const Texts reports = SentReports(kTable);
  REQUIRE(reports.size() == 2);
  const std::wstring start =
      L"table=ravo_clear_reg_failure reg=1 name=无效的字体 regkey=HKCU\\Software\\JunkSweepTest\\";
  CHECK(reports[0].starts_with(start + L"v regvalue=held apierror=RegDeleteValueW->{ errcode: 5"));
  CHECK(reports[1].starts_with(start + L" regvalue= apierror=SHDeleteKeyW->{ errcode: 5"));
}

TEST_CASE("a clean changes nothing that a link leads to") {
  const TestKey key(kPlace.root, kPlace.key_path);
  const TestKey other(HKEY_LOCAL_MACHINE, L"Software\\JunkSweepOther");
  other.Set(L"Sub", L"v", DwordValue(1));
  other.Deny(L"Sub", KEY_SET_VALUE);
  const Texts before = {other.AccessList(L"Sub")};
  key.Link(L"Out", other, {});
  // A tree is taken over only outside the users' hives.
  RegScanLocation machine_place = kPlace;
  machine_place.root = HKEY_LOCAL_MACHINE;
  const TestKey machine(machine_place.root, machine_place.key_path);
  machine.Link(L"Tree\\In", other, {});
  machine.Deny(L"Tree", KEY_ENUMERATE_SUB_KEYS);

  CHECK(CleanItemAlone(kPlace.SubKey(L"Out\\Sub"), CleanKey) == ERROR_ACCESS_DENIED);
  CHECK(CleanItemAlone(kPlace.SubKey(L"Out\\Sub").Value(L"v"), CleanValue) == ERROR_ACCESS_DENIED);
  CHECK(CleanItemAlone(machine_place.SubKey(L"Tree"), CleanKey) == ERROR_SUCCESS);
  CHECK(CleanItemAlone(kPlace.SubKey(L"Out"), CleanKey) == ERROR_SUCCESS);
  CHECK_FALSE(machine.Exists(L"Tree"));
  CHECK_FALSE(key.Exists(L"Out"));
  CHECK(other.Get(L"Sub", L"v"));
  CHECK(Texts{other.AccessList(L"Sub")} == before);
}

}  // namespace

}  // namespace zjunksweep

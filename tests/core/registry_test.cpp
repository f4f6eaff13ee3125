#include "support/registry.h"

#include "core/platform/wow64.h"
#include "core/registry/key_access.h"
#include "core/registry/key_removal.h"
#include "core/registry/root_names.h"
#include "support/import_hook.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kPath[] = L"Software\\JunkSweepTest";

TEST_CASE("values of any length and form are read whole") {
  const TestKey key(HKEY_CURRENT_USER, kPath);
  const std::wstring long_name(16'000, L'n');
  const RegValue unterminated{REG_SZ, std::string("a\0b\0", 4)};
  key.Set({}, long_name, TextValue(std::wstring(100'000, L'x')));
  key.Set({}, L"empty", {REG_BINARY, ""});
  key.Set({}, L"unterminated", unterminated);

  std::vector<size_t> sizes;
  CHECK(RegEnumValues(HKEY_CURRENT_USER, kPath, RegView::kDefault,
                      [&](const std::wstring& name, const RegValue& value) {
                        CHECK(key.Get({}, name) == value);
                        sizes.push_back(value.data.size());
                        return true;
                      }));
  CHECK(sizes == std::vector<size_t>{0, 200'002, 4});
  CHECK(key.Get({}, L"unterminated")->Text() == L"ab");
  CHECK_FALSE(RegQueryUnnamedValueType(HKEY_CURRENT_USER, kPath));
  key.Set({}, L"", DwordValue(1));
  CHECK(RegQueryUnnamedValueType(HKEY_CURRENT_USER, kPath) == REG_DWORD);
  CHECK_FALSE(RegEnumValues(HKEY_CURRENT_USER, key.Path(L"missing"), RegView::kDefault, {}));
}

TEST_CASE("views and root names") {
  const TestKey native(HKEY_LOCAL_MACHINE, kPath, RegView::k64Bit);
  CHECK(static_cast<bool>(RegKey::Open(HKEY_LOCAL_MACHINE, kPath, KEY_READ, RegView::kEither)) ==
        !IsWow64());
  CHECK(RegRootFromName(L"hkey_local_machine") == HKEY_LOCAL_MACHINE);
  CHECK(RegRootFromName(L"HKLM") == nullptr);
  CHECK(RegRootNameTable::FindRoot(L"hkey_local_machine") == nullptr);
}

int closed_keys = 0;

LSTATUS WINAPI CountClosedKey(HKEY) {
  ++closed_keys;
  return ERROR_SUCCESS;
}

TEST_CASE("a root that was opened as a key is not closed") {
  const ImportHook hook(nullptr, "RegCloseKey", CountClosedKey);
  REQUIRE(RegKey::Open(HKEY_CLASSES_ROOT, L"").get() == HKEY_CLASSES_ROOT);
  CHECK(closed_keys == 0);
  REQUIRE(RegKey::Open(HKEY_CURRENT_USER, L"Software"));
  CHECK(closed_keys == 1);
}

TEST_CASE("a key that denies reading keeps its access list, and is read only by backup") {
  const TestKey key(HKEY_CURRENT_USER, kPath);
  key.Set({}, L"v", DwordValue(7));
  key.Deny({}, KEY_QUERY_VALUE);
  const std::wstring locked = key.AccessList();
  REQUIRE_FALSE(key.Get({}, L"v"));
  const auto read = RegReadValueForBackupRead(HKEY_CURRENT_USER, kPath, L"v");
  CHECK(key.AccessList() == locked);
  CHECK(read ==
        (CanReadByBackup(HKEY_CURRENT_USER, kPath) ? std::optional(DwordValue(7)) : std::nullopt));
}

TEST_CASE("a key tree is taken over and removed, in its own view only") {
  const TestKey native(HKEY_LOCAL_MACHINE, kPath, RegView::k64Bit);
  const TestKey redirected(HKEY_LOCAL_MACHINE, kPath, RegView::k32Bit);
  redirected.Create(L"tree\\a");
  native.Set(L"tree\\a\\b", L"v", DwordValue(1));
  native.Deny(L"tree\\a", KEY_ENUMERATE_SUB_KEYS | DELETE);
  native.Deny(L"tree", KEY_QUERY_VALUE | DELETE);

  CHECK(DeleteRegKeyTree(HKEY_LOCAL_MACHINE, native.Path(L"tree\\"), RegView::k64Bit) == 0);
  CHECK_FALSE(native.Exists(L"tree"));
  CHECK(redirected.Exists(L"tree\\a") == IsWow64());
  CHECK(DeleteRegKeyTree(HKEY_LOCAL_MACHINE, native.Path(L"tree"), RegView::k64Bit) == 0);
}

TEST_CASE("removal never takes a root, and tells a missing value from a missing key") {
  const TestKey key(HKEY_CURRENT_USER, kPath);
  const RegKey root = key.Create({});
  key.Create(L"a\\b");
  for (const std::wstring& path : Texts{L"", L"\\", std::wstring(L"a\0x", 3)}) {
    CHECK(DeleteRegKeyTree(root.get(), path, RegView::kDefault) == ERROR_INVALID_PARAMETER);
  }
  CHECK(key.Exists(L"a\\b"));
  CHECK(DeleteRegValue(root.get(), L"a", L"v", RegView::kDefault) == ERROR_FILE_NOT_FOUND);
  CHECK(DeleteRegValue(root.get(), L"missing", L"v", RegView::kDefault) == ERROR_SUCCESS);
}

}  // namespace

}  // namespace zjunksweep

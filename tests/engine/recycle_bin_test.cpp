#include "core/platform/win32.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>

#include "ResultObject/recycle_bin_listing.h"
#include "ResultObject/recycle_bin_result.h"
#include "core/files/file_status.h"
#include "core/platform/scope_exit.h"
#include "core/platform/unique_resource.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/process_usage.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

// Two files of 5120 bytes in all, in a bin that is empty before and after.
class FilledBin {
 public:
  FilledBin() {
    Empty();
    Recycle(MakeFile(WorkPath(L"one"), std::string(2048, 'x')));
    Recycle(MakeFile(WorkPath(L"two"), std::string(3072, 'x')));
  }
  ~FilledBin() { Empty(); }

  static void Empty() { SHEmptyRecycleBinW(nullptr, nullptr, SHERB_NOCONFIRMATION); }
  static uint32_t Count() { return QueryRecycleBins().value().count; }

  static void Recycle(const std::wstring& path) {
    const std::wstring list = path + L'\0';
    SHFILEOPSTRUCTW operation{.wFunc = FO_DELETE,
                              .pFrom = list.c_str(),
                              .fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT};
    REQUIRE(SHFileOperationW(&operation) == 0);
  }
};

Texts Totals(const TestEngine& engine) {
  return engine.host.LinesOf(TrashEngineMessageType::kItemCleanEnd);
}

// Puts the object of the bins with this name back where it came from, as a user does through the
// bins' menu, where Wine calls it so.
void RestoreFromBin(std::wstring_view name) {
  REQUIRE(SUCCEEDED(CoInitialize(nullptr)));
  const ScopeExit end_com(&CoUninitialize);
  IShellFolder* desktop = nullptr;
  REQUIRE(SUCCEEDED(SHGetDesktopFolder(&desktop)));
  const UniqueRef<IShellFolder> desktop_owner(desktop);
  UniqueResource<LPITEMIDLIST, CoTaskMemFree> location;
  void* bin = nullptr;
  REQUIRE(SUCCEEDED(SHGetFolderLocation(nullptr, CSIDL_BITBUCKET, nullptr, 0, location.put())));
  REQUIRE(SUCCEEDED(desktop->BindToObject(location.get(), nullptr, IID_IShellFolder, &bin)));
  const UniqueRef<IShellFolder> folder(static_cast<IShellFolder*>(bin));
  IEnumIDList* objects = nullptr;
  REQUIRE(folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, &objects) == S_OK);
  const UniqueRef<IEnumIDList> objects_owner(objects);
  for (UniqueResource<LPITEMIDLIST, CoTaskMemFree> object;
       objects->Next(1, object.put(), nullptr) == S_OK;) {
    STRRET text{};
    wchar_t shown[MAX_PATH] = {};
    folder->GetDisplayNameOf(object.get(), SHGDN_NORMAL, &text);
    StrRetToBufW(&text, object.get(), shown, MAX_PATH);
    if (shown != name) continue;
    LPCITEMIDLIST one = object.get();
    void* menu = nullptr;
    REQUIRE(SUCCEEDED(folder->GetUIObjectOf(nullptr, 1, &one, IID_IContextMenu, nullptr, &menu)));
    const UniqueRef<IContextMenu> commands(static_cast<IContextMenu*>(menu));
    const HMENU items = CreatePopupMenu();
    const ScopeExit destroy([&] { DestroyMenu(items); });
    commands->QueryContextMenu(items, 0, 1, 0x7FFF, CMF_NORMAL);
    for (int i = 0; i < GetMenuItemCount(items); ++i) {
      wchar_t command[64] = {};
      GetMenuStringW(items, i, command, 64, MF_BYPOSITION);
      if (std::wcsstr(command, L"Restore") == nullptr) continue;
      CMINVOKECOMMANDINFO restore{sizeof restore, CMIC_MASK_FLAG_NO_UI};
      restore.lpVerb = MAKEINTRESOURCEA(GetMenuItemID(items, i) - 1);
      REQUIRE(SUCCEEDED(commands->InvokeCommand(&restore)));
      return;
    }
  }
  FAIL("nothing to restore");
}

TEST_CASE("the recycle bin is measured, listed and emptied at one stroke") {
  const FilledBin bin;
  TestEngine engine({{kRecycleBinItem, kRecycleBinCategory}});
  engine.Scan({kRecycleBinItem});
  REQUIRE(engine.host.found.size() == 2);
  for (const auto& [message, path] : engine.host.found)
    CHECK(message.bytes == (path.ends_with(L"one") ? 2048 : 3072));
  CHECK(engine.host.LinesOf(TrashEngineMessageType::kItemScanEnd) == Texts{L"6 61000088 2 5120"});

  uint64_t remaining = 1;
  engine->GetRemainingTrashSize(&remaining);
  CHECK(remaining == 0);
  engine->SetCountExcludedSizes(1);
  engine.Scan({});
  engine->GetRemainingTrashSize(&remaining);
  CHECK(remaining == 5120);

  CHECK(engine.Clean({kRecycleBinItem}) == Texts{L"1 "});
  CHECK(Totals(engine) == Texts{L"6 61000088 2 5120"});
  CHECK(bin.Count() == 0);
  CHECK(engine.Scan({}).empty());
  CHECK(engine.Clean({kRecycleBinItem}).empty());
}

TEST_CASE("a clean removes nothing when the bin holds what its scan did not list") {
  const FilledBin bin;
  TestEngine engine({{kRecycleBinItem, kRecycleBinCategory}});
  engine.Scan({kRecycleBinItem});
  FilledBin::Recycle(MakeFile(WorkPath(L"later"), std::string(30000, 'x')));
  CHECK(engine.Clean({kRecycleBinItem}) == Texts{L"0 "});
  CHECK(Totals(engine) == Texts{L"6 61000088 0 0"});
  CHECK(bin.Count() == 3);
  engine.Scan({kRecycleBinItem});
  CHECK(engine.Clean({kRecycleBinItem}) == Texts{L"1 "});
  CHECK(Totals(engine) == Texts{L"6 61000088 3 35840"});
}

TEST_CASE("what left the bin before the clean is not counted, nor what an empty bin held") {
  const FilledBin bin;
  TestEngine engine({{kRecycleBinItem, kRecycleBinCategory}});
  engine.Scan({kRecycleBinItem});
  RestoreFromBin(L"two");
  CHECK(engine.Clean({kRecycleBinItem}) == Texts{L"1 "});
  CHECK(Totals(engine) == Texts{L"6 61000088 1 2048"});
  CHECK(bin.Count() == 0);
  CHECK(PathExists(WorkPath(L"two")));

  FilledBin::Recycle(WorkPath(L"two"));
  engine.Scan({kRecycleBinItem});
  bin.Empty();
  CHECK(engine.Clean({kRecycleBinItem}) == Texts{L"1 "});
  CHECK(Totals(engine) == Texts{L"6 61000088 0 0"});
}

// The shell as Windows' is when another program holds a file of the bin open: all seems well, and
// the file stays.
HRESULT WINAPI ClaimToEmpty(HWND, const wchar_t*, DWORD) { return S_OK; }

HRESULT WINAPI EmptyButFail(HWND window, const wchar_t* root, DWORD flags) {
  SHEmptyRecycleBinW(window, root, flags);
  return HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
}

// Two of the three go, and the shell tells that it failed of the third. Wine cannot keep one, so
// the third is restored and recycled again within the minute that the bin shows of it.
HRESULT WINAPI EmptyPart(HWND window, const wchar_t* root, DWORD flags) {
  RestoreFromBin(L"two");
  SHEmptyRecycleBinW(window, root, flags);
  FilledBin::Recycle(WorkPath(L"two"));
  return HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
}

// Far enough from the minute's end that what is recycled now and in a moment shows one time.
void AwaitFreshMinute() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (now.wSecond > 45) Sleep((61 - now.wSecond) * 1000);
}

TEST_CASE("a clean counts what went from the bin, whatever the shell answers") {
  using Shell = HRESULT(WINAPI*)(HWND, const wchar_t*, DWORD);
  const struct {
    Shell shell;
    const wchar_t* outcome;
    const wchar_t* totals;
    uint32_t left;
  } cases[] = {
      {ClaimToEmpty, L"0 ", L"6 61000088 0 0", 2},
      {EmptyButFail, L"1 ", L"6 61000088 2 5120", 0},
      {EmptyPart, L"0 ", L"6 61000088 1 2048", 1},
  };
  for (const auto& [shell, outcome, totals, left] : cases) {
    CAPTURE(std::wstring(totals));
    AwaitFreshMinute();
    const FilledBin bin;
    TestEngine engine({{kRecycleBinItem, kRecycleBinCategory}});
    engine.Scan({kRecycleBinItem});
    const ImportHook hook(engine.module(), "SHEmptyRecycleBinW", shell);
    CHECK(engine.Clean({kRecycleBinItem}) == Texts{outcome});
    CHECK(Totals(engine) == Texts{totals});
    CHECK(bin.Count() == left);
  }
}

TEST_CASE(
    "a file that the bin's own rules find is deleted and counted, and spares an excluded bin") {
  const FilledBin bin;
  MakeFile(WorkPath(L"a\\1"));
  const std::wstring deselected = MakeFile(WorkPath(L"a\\2"));
  TestEngine engine({{kRecycleBinItem, kRecycleBinCategory, Rules(Dir(L"a"), 1)}});
  engine.Scan({kRecycleBinItem});
  engine->ExcludeSubItem(kRecycleBinItem, 0);
  CHECK(engine->SelectSubItemByPath(kRecycleBinItem, deselected.c_str()) == S_OK);
  CHECK(engine.Clean({kRecycleBinItem}) == Texts{L"1 a\\1"});
  CHECK(Totals(engine) == Texts{L"6 61000088 1 4096"});
  CHECK(ListTree(WorkPath(L"a")) == Texts{L"2"});
  CHECK(bin.Count() == 2);

  MakeFile(WorkPath(L"a\\3"));
  TestEngine again({{kRecycleBinItem, kRecycleBinCategory, Rules(Dir(L"a"), 1)}});
  again.Scan({kRecycleBinItem});
  CHECK(again.Clean({kRecycleBinItem}) == Texts{L"1 ", L"1 a\\2", L"1 a\\3"});
  CHECK(Totals(again) == Texts{L"6 61000088 4 13312"});
}

HRESULT WINAPI EmptyByRemovingTheFolder(HWND window, const wchar_t* root, DWORD flags) {
  return RemoveDirectoryW(WorkPath(L"a").c_str()) ? SHEmptyRecycleBinW(window, root, flags)
                                                  : E_UNEXPECTED;
}

TEST_CASE("a folder that the bin's own rules have swept is not held while the bin is emptied") {
  const FilledBin bin;
  MakeFile(WorkPath(L"a\\1"));
  TestEngine engine({{kRecycleBinItem, kRecycleBinCategory, Rules(Dir(L"a"), 1)}});
  engine.Scan({kRecycleBinItem});
  const ImportHook hook(engine.module(), "SHEmptyRecycleBinW", EmptyByRemovingTheFolder);
  CHECK(engine.Clean({kRecycleBinItem}) == Texts{L"1 ", L"1 a\\1"});
}

HRESULT WINAPI EmptyOnlyAsTheUser(HWND window, const wchar_t* root, DWORD flags) {
  return IsImpersonating() ? E_UNEXPECTED : SHEmptyRecycleBinW(window, root, flags);
}

TEST_CASE("a clean holds the app token, except while it empties the user's bin @win8") {
  const FilledBin bin;
  const ChildProcess winlogon = ChildProcess::Idle(WorkPath(L"winlogon.exe"));
  TestEngine engine({{kRecycleBinItem, kRecycleBinCategory}});
  engine.Scan({kRecycleBinItem});
  const ImportHook hook(engine.module(), "SHEmptyRecycleBinW", EmptyOnlyAsTheUser);
  engine.host.on_message = [](const TrashEngineMessage& message) {
    CHECK(IsImpersonating() == (message.type > TrashEngineMessageType::kCleanEnd));
  };
  CHECK(engine.Clean({kRecycleBinItem}) == Texts{L"1 "});
}

// The user writes 1.234,5 where the machine writes 1,234.5.
class DecimalCommas {
 public:
  DecimalCommas() : decimal_(Get(LOCALE_SDECIMAL)), thousands_(Get(LOCALE_STHOUSAND)) {
    REQUIRE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
    REQUIRE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, L"."));
  }
  DecimalCommas(const DecimalCommas&) = delete;
  DecimalCommas& operator=(const DecimalCommas&) = delete;
  ~DecimalCommas() {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal_.c_str());
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousands_.c_str());
  }

 private:
  static std::wstring Get(LCTYPE type) {
    wchar_t text[8] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 8);
    return text;
  }

  std::wstring decimal_;
  std::wstring thousands_;
};

TEST_CASE("the sizes in the recycle bin are read in the user's number format") {
  const DecimalCommas user_format;
  const FilledBin bin;
  FilledBin::Recycle(MakeFile(WorkPath(L"large"), std::string(1 << 20, 'x')));
  TestEngine engine({{kRecycleBinItem, kRecycleBinCategory}});
  engine.Scan({kRecycleBinItem});
  REQUIRE(engine.host.found.size() == 3);
  for (const auto& [message, path] : engine.host.found) {
    CAPTURE(path);
    CHECK(message.bytes == (path.ends_with(L"large") ? 1 << 20
                            : path.ends_with(L"one") ? 2048
                                                     : 3072));
  }
}

TEST_CASE("the texts of the size column") {
  const std::pair<std::wstring_view, uint64_t> cases[] = {
      {L"1,234 KB", 1263616}, {L" 2.5 MB", 2621440},   {L"512 bytes", 512}, {L"12 字节", 12},
      {L"5 gb", 5ull << 30},  {L"1.5 TB", 3ull << 39}, {L"7 Ko", 0},        {L"", 0},
      {L"-1 KB", 0},          {L"1e30 KB", 0},
  };
  for (const auto& [text, bytes] : cases) CHECK(ParseSizeText(text, {L".", L","}) == bytes);

  const std::pair<std::wstring_view, uint64_t> with_decimal_commas[] = {
      {L"1,5 MB", 3ull << 19},
      {L"1.234 KB", 1263616},
      {L"1.234,5 KB", 1264128},
      {L"512 bytes", 512},
  };
  for (const auto& [text, bytes] : with_decimal_commas)
    CHECK(ParseSizeText(text, {L",", L"."}) == bytes);
  CHECK(ParseSizeText(L"1\u00a0234,5 KB", {L",", L"\u00a0"}) == 1264128);
}

}  // namespace

}  // namespace zjunksweep

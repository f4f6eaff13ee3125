#include "core/platform/win32.h"

#include <shellapi.h>

#include "ResultObject/recycle_bin_result.h"
#include "ScanObject/recycle_bin_listing.h"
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

HRESULT WINAPI RefuseToEmpty(HWND, const wchar_t*, DWORD) { return E_UNEXPECTED; }

TEST_CASE("a failure of the shell counts unless the bin is empty all the same") {
  const FilledBin bin;
  TestEngine engine({{kRecycleBinItem, kRecycleBinCategory}});
  engine.Scan({kRecycleBinItem});
  const ImportHook hook(engine.module(), "SHEmptyRecycleBinW", RefuseToEmpty);
  CHECK(engine.Clean({kRecycleBinItem}) == Texts{L"0 "});
  CHECK(Totals(engine) == Texts{L"6 61000088 0 0"});
  bin.Empty();
  CHECK(engine.Clean({kRecycleBinItem}) == Texts{L"1 "});
}

TEST_CASE("a file that the bin's own rules find is deleted, and does not empty an excluded bin") {
  const FilledBin bin;
  MakeFile(WorkPath(L"a\\1"));
  const std::wstring deselected = MakeFile(WorkPath(L"a\\2"));
  TestEngine engine({{kRecycleBinItem, kRecycleBinCategory, Rules(Dir(L"a"), 1)}});
  engine.Scan({kRecycleBinItem});
  engine->ExcludeSubItem(kRecycleBinItem, 0);
  CHECK(engine->SelectSubItemByPath(kRecycleBinItem, deselected.c_str()) == S_OK);
  CHECK(engine.Clean({kRecycleBinItem}) == Texts{L"1 a\\1"});
  CHECK(Totals(engine) == Texts{L"6 61000088 0 4096"});
  CHECK(ListTree(WorkPath(L"a")) == Texts{L"2"});
  CHECK(bin.Count() == 2);
}

HRESULT WINAPI EmptyByRemovingTheFolder(HWND, const wchar_t*, DWORD) {
  return RemoveDirectoryW(WorkPath(L"a").c_str()) ? S_OK : E_UNEXPECTED;
}

TEST_CASE("a folder that the bin's own rules have swept is not held while the bin is emptied") {
  const FilledBin bin;
  MakeFile(WorkPath(L"a\\1"));
  TestEngine engine({{kRecycleBinItem, kRecycleBinCategory, Rules(Dir(L"a"), 1)}});
  engine.Scan({kRecycleBinItem});
  const ImportHook hook(engine.module(), "SHEmptyRecycleBinW", EmptyByRemovingTheFolder);
  CHECK(engine.Clean({kRecycleBinItem}) == Texts{L"1 ", L"1 a\\1"});
}

HRESULT WINAPI EmptyOnlyAsTheUser(HWND, const wchar_t*, DWORD) {
  return IsImpersonating() ? E_UNEXPECTED : S_OK;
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

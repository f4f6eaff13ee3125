#include "core/deletion/api_module.h"
#include "core/deletion/daily_path_list.h"
#include "core/deletion/delete_helper.h"
#include "core/deletion/scan_globals.h"
#include "core/formats/tq_dat_lib.h"
#include "core/platform/host_paths.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/library.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

using enum SpecialOperation::Code;
using enum SpecialOperation::Condition;

TEST_CASE("the day's list survives a save whatever its paths hold @win7 @chinese") {
  const Texts paths = {MakeFile(WorkPath(L"缓存한.TMP")),
                       MakeFile(WorkPath(L"two  blanks & more"))};
  const std::wstring vanishing = MakeFile(WorkPath(L"vanishing"));
  DailyPathList& list = StrashList();
  for (const std::wstring& path : Texts{paths[0], paths[1], ToLowerCopy(paths[0]), vanishing, L""})
    list.Add(path);
  REQUIRE(list.Save());
  SYSTEMTIME now;
  GetLocalTime(&now);
  CHECK(TqDatLibLoadText(DataFilePath(L"strash.dat")) ==
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<items>\n"
        "    <item>c:\\t\\work\\缓存한.tmp</item>\n"
        "    <item>\n        <![CDATA[c:\\t\\work\\two  blanks & more]]>\n    </item>\n"
        "    <item>c:\\t\\work\\vanishing</item>\n</items>\n<time>" +
            std::to_string(now.wYear) + '.' + std::to_string(now.wMonth) + '.' +
            std::to_string(now.wDay) + "</time>\n");

  list.Clear();
  DeleteFileW(vanishing.c_str());
  REQUIRE(list.Load());
  for (const std::wstring& path : paths) CHECK(list.Contains(path));
  CHECK_FALSE(list.Contains(vanishing));
  CHECK(ListTree(HostPath(L"data")) == Texts{L"strash.dat"});
}

const wchar_t* denied_path = nullptr;
decltype(&GetFileAttributesExW) get_attributes = nullptr;

BOOL WINAPI DenyOnePath(const wchar_t* path, GET_FILEEX_INFO_LEVELS level, void* data) {
  if (_wcsicmp(path, denied_path) == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return get_attributes(path, level, data);
}

TEST_CASE("a listed file that may not be looked at is kept, and a gone one is dropped") {
  const std::wstring denied = WorkPath(L"denied");
  const std::wstring gone = WorkPath(L"gone");
  DailyPathList& list = StrashList();
  list.Add(denied);
  list.Add(gone);
  REQUIRE(list.Save());
  list.Clear();
  denied_path = denied.c_str();
  {
    const ImportHook hook(nullptr, "GetFileAttributesExW", DenyOnePath);
    get_attributes = hook.original<BOOL WINAPI(const wchar_t*, GET_FILEEX_INFO_LEVELS, void*)>();
    REQUIRE(list.Load());
  }
  CHECK(list.Contains(denied));
  CHECK_FALSE(list.Contains(gone));
  list.Clear();
}

TEST_CASE("another day's list is ignored") {
  MakeContainer(DataFilePath(L"strash.dat"),
                "<items><item>c:\\t</item></items><time>2014.5.7</time>");
  CHECK_FALSE(StrashList().Load());
  CHECK_FALSE(StrashList().Contains(L"c:\\t"));
}

TEST_CASE("a special operation goes to the module that its code, condition and the mode choose") {
  const SuiteKey suite;
  InstallFromStock(L"zvapi.dll");
  InstallFromStock(L"zhandler.dll", HostPath(L"security\\zmoscan\\zhandler.dll"));
  ZDeleteHelper helper;
  REQUIRE(helper.Init());
  const struct {
    const wchar_t* name;
    SpecialOperation operation;
    bool layers, scan_flag, done;
  } cases[] = {
      {L"a", {kDeleteViaApi, kAlways}, false, false, true},
      {L"b", {kHandOver, kOutsideLayersMode}, false, false, true},
      {L"c", {kHandOver, kInLayersMode}, true, false, true},
      {L"d", {kHandOver, kInLayersMode}, false, false, false},
      {L"e", {kDeleteViaApi, kOutsideLayersMode}, true, false, false},
      {L"f", {kDeleteViaApi, kAlways}, false, true, false},
      {L"g", {SpecialOperation::Code{3}, kAlways}, true, false, false},
      {L"h", {kDeleteViaApi, SpecialOperation::Condition{3}}, false, false, false},
  };
  for (const auto& c : cases) {
    GetScanLayersState().enabled = c.layers;
    ZScanGlobals::Instance().SetFlag(c.scan_flag);
    CHECK(helper.DeleteFile(MakeFile(WorkPath(c.name)), 123, c.operation) == c.done);
  }
  helper.Uninit();
  CHECK(RecordedCalls(L"zvapi") == Texts{L"initialize", L"delete " + WorkPath(L"a"),
                                         L"delete " + WorkPath(L"c"), L"uninitialize", L"release"});
  CHECK(RecordedCalls(L"zhandler") ==
        Texts{L"take over " + WorkPath(L"b"), L"uninitialize", L"release"});
  CHECK(GetModuleHandleW(L"zhandler.dll") == nullptr);
  CHECK(GetModuleHandleW(L"zvapi.dll") == nullptr);
}

TEST_CASE("a file that was handed over is remembered by the next process") {
  const SuiteKey suite;
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, suite.Path().c_str());
  InstallFromStock(L"zvapi.dll");
  InstallFromStock(L"zhandler.dll");
  ZDeleteHelper helper;
  helper.Init();
  CHECK(helper.DeleteFile(L"C:\\x\\y.tmp", 123, {kHandOver}));
  SetEnvironmentVariableW(L"ZHANDLER_DECLINE", L"1");
  CHECK_FALSE(helper.DeleteFile(L"C:\\declined", 123, {kHandOver}));
  CHECK(suite.Get(L"junksweepbc", L"123:C:\\x\\y.tmp") == DwordValue(0));
  CHECK_NOTHROW(suite.Create(L"a lasting key"));

  ZDeleteHelper next;
  next.Init();
  CHECK(next.IsRecorded(123, L"c:\\X\\Y.TMP"));
  CHECK_FALSE(next.IsRecorded(124, L"C:\\x\\y.tmp"));
  CHECK_FALSE(next.IsRecorded(123, L"C:\\declined"));
}

TEST_CASE("without its modules the helper deletes plainly and hands nothing over") {
  ZDeleteHelper helper;
  CHECK_FALSE(helper.Init());
  CHECK(helper.DeleteFile(MakeFile(WorkPath(L"a")), 1, {kDeleteViaApi}));
  CHECK_FALSE(helper.DeleteFile(MakeFile(WorkPath(L"b")), 1, {kHandOver}));
  CHECK(ListTree(WorkPath()) == Texts{L"b"});

  InstallFromStock(L"zvapi.dll");
  SetEnvironmentVariableW(L"ZVAPI_SHORT_TABLE", L"1");
  CHECK(LoadApiModule() == E_FAIL);
  CHECK(RecordedCalls(L"zvapi") == Texts{L"initialize", L"uninitialize", L"release"});
  CHECK(UnloadApiModule() == E_INVALIDARG);
}

TEST_CASE("an item's first matching pattern gives a file's operation") {
  ZDeleteHelper helper;
  helper.AddFileEntry(1, L"*.tmp", {kHandOver});
  helper.AddFileEntry(1, L"a*", {kDeleteViaApi});
  CHECK(helper.FindFileEntry(L"C:\\x\\a.TMP", 1).code == kHandOver);
  CHECK(helper.FindFileEntry(L"C:\\x\\a.log", 1).code == kDeleteViaApi);
  CHECK(helper.FindFileEntry(L"C:\\a\\b.log", 1).code == kNone);
  CHECK(helper.FindFileEntry(L"C:\\x\\a.tmp", 2).code == kNone);
}

}  // namespace

}  // namespace zjunksweep

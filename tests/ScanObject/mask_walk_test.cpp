// What a work item with code of its own finds through its base.
#include <algorithm>
#include <functional>

#include "ScanObject/cpp_scan_work_item.h"
#include "core/deletion/daily_path_list.h"
#include "support/files.h"
#include "support/library.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

struct Recorder final : IZScannerCallback {
  bool ShouldContinue() override { return true; }
  void OnFoundTrash(const IZSubItemResult& entry) override {
    paths.push_back(entry.GetPath().substr(WorkPath().size() + 1));
  }
  void OnSubItemCleaned(const IZSubItemResult&, bool) override {}
  void OnNotify(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override {}
  LinkOwners& GetLinkOwners() override { return link_owners; }

  Texts paths;
  LinkOwners link_owners;
};

struct CodeItem final : ZCommonCppScanWorkItem {
  using ZCommonCppScanWorkItem::EnumFolder;
  using ZCommonCppScanWorkItem::EnumSingleFile;
  using ZCommonCppScanWorkItem::ZCommonCppScanWorkItem;

  void ScanBuiltIn() override { code(*this); }

  std::function<void(CodeItem&)> code;
};

// The sorted paths that the rules and then the code find.
Texts Scan(std::function<void(CodeItem&)> code, std::vector<ZJunkSweepRuleItem> rules = {}) {
  Recorder recorder;
  CodeItem item({.soft_id = 7, .gid = 1, .rule_items = std::move(rules)}, recorder);
  item.code = std::move(code);
  item.Scan();
  std::ranges::sort(recorder.paths);
  return recorder.paths;
}

TEST_CASE("code finds names by mask and length, but none that is stubborn or behind a link") {
  const SuiteKey suite;
  suite.SetLogLevel(0);
  for (const wchar_t* path : {L"a\\1.2.tmp", L"a\\long.tmp", L"a\\bad.tmp", L"a\\one.log",
                              L"a\\dir.tmp\\two.tmp", L"a\\dir\\six.tmp"}) {
    MakeFile(WorkPath(path));
  }
  const std::wstring folder = WorkPath(L"a");
  MakeFolderLink(WorkPath(L"a\\lnk.tmp"), WorkPath(L"a\\dir"));
  StrashList().Add(WorkPath(L"a\\bad.tmp"));
  SetCurrentDirectoryW(WorkPath().c_str());

  CHECK(Scan([&](CodeItem& item) {
          CHECK(item.EnumFolder(folder, L"*.tmp", 3));
          CHECK_FALSE(item.EnumFolder(folder, L"*.bak"));
          CHECK_FALSE(item.EnumFolder(L"a", L"*"));
        }) == Texts{L"a\\1.2.tmp", L"a\\dir.tmp", L"a\\dir.tmp\\two.tmp"});
  CHECK(WasLogged(L"Filter By StubbornFile: " + folder + L"\\bad.tmp"));
  CHECK(WasLogged(L"Enum file failed: " + folder + L"\\*.bak Err: 2"));

  CHECK(Scan([&](CodeItem& item) {
          for (const wchar_t* name : {L"ONE.LOG", L"long.tmp", L"bad.tmp", L"lnk.tmp", L"not.tmp"})
            item.EnumSingleFile(folder, name, 3);
        }) == Texts{L"a\\one.log"});
  CHECK(WasLogged(L"Enum Single file failed: " + folder + L"\\not.tmp Err: 2"));
}

TEST_CASE("code does not repeat a walk that one of the item's rules covers") {
  for (const wchar_t* path : {L"a\\1.tmp", L"a\\2.log", L"b\\3.log"}) MakeFile(WorkPath(path));
  const auto code = [](CodeItem& item) {
    item.EnumFolder(WorkPath(L"A"), L"*.TMP");
    item.EnumFolder(WorkPath(L"a"), L"*.log");
    item.EnumFolder(WorkPath(L"b\\"), L"*.log");
  };
  CHECK(Scan(code, {{.path = WorkPath(L"a\\"), .wildcard = {L"*.tmp"}},
                    {.path = WorkPath(L"b"), .wildcard = {kEveryName}}}) ==
        Texts{L"a\\1.tmp", L"a\\2.log", L"b\\3.log"});
}

}  // namespace
}  // namespace zjunksweep

// How the scan and the clean of a program's leftovers grow with the files and with the folders.
#include <ranges>
#include <string>
#include <vector>

#include "bench.h"
#include "core/platform/host_paths.h"
#include "support/files.h"
#include "support/library.h"

namespace zjunksweep {
namespace {

constexpr int kRuns = 3;

// `width` chains of `depth` nested folders, each folder with `files` files.
struct Tree {
  int width;
  int depth;
  int files;
};

struct Times {
  double scan;
  double clean;
};

// Chain 1 at depth 2 holds D:\p\1\0.log and D:\p\1\d\0.log. The tree has width times depth folders
// below D:\p, and `files` times as many files.
void MakeTree(const Tree& tree) {
  for (int chain = 0; chain < tree.width; ++chain) {
    std::wstring folder = L"D:\\p\\" + std::to_wstring(chain);
    for (int level = 0; level < tree.depth; ++level, folder += L"\\d") {
      for (int file = 0; file < tree.files; ++file)
        MakeFile(folder + L'\\' + std::to_wstring(file) + L".log");
    }
  }
}

// Times the scan and the clean of one tree, and leaves the drive empty for the next call.
Times Measure(IZUninstallEngine& engine, const Tree& tree) {
  UniqueRef<IResidualItem> item;
  const auto new_item = [&] {
    IResidualItem* created = nullptr;
    Require(engine.GetResidualItem(L"", L"p", &created), L"GetResidualItem");
    item.reset(created);
  };
  const auto scan = [&] {
    const uint32_t expected = tree.width * tree.depth * tree.files;
    // Asking for the file count is the timed scan. Each run asks an item that was just created, so
    // no answer from an earlier run can be reused.
    Require(item->GetFileCount() == expected, L"the scan");
  };
  MakeTree(tree);
  const double scan_seconds = MedianSeconds(kRuns, scan, new_item);
  const double clean_seconds = MedianSeconds(
      kRuns, [&] { item->Clean(); },
      [&] {
        // A clean removes the tree, so every run needs it planted again, with a new item that has
        // been scanned. None of this is timed.
        MakeTree(tree);
        new_item();
        scan();
      });
  // Checks that the folders went too, not just the files.
  Require(ListTree(L"D:\\").empty(), L"the clean");
  return {scan_seconds, clean_seconds};
}

// One system call for each file and each folder.
double MeasureBareRemoval(const Tree& tree) {
  std::vector<std::wstring> paths;
  return MedianSeconds(
      kRuns,
      [&] {
        // Walks the listing backwards so that the contents of a folder go before the folder.
        // RemoveDirectoryW fails on a folder that is not empty.
        for (const std::wstring& path : std::views::reverse(paths)) {
          const auto remove = path.ends_with(L".log") ? DeleteFileW : RemoveDirectoryW;
          Require(remove((L"D:\\" + path).c_str()), path);
        }
      },
      [&] {
        MakeTree(tree);
        paths = ListTree(L"D:\\");
      });
}

void MeasureUninstall() {
  const TestKey key(HKEY_CURRENT_USER, L"Software\\JunkSweepTest");
  // The uninstaller's path lies in D:\p, the folder that MakeTree fills and the rules name as
  // %installpath%.
  key.Set({}, L"UninstallString", TextValue(L"D:\\p\\unins.exe"));
  MakeContainer(DataFilePath(L"zrcdata.dat"), R"(
      <zrc><softlist><soft id='1' name='p'/></softlist><item softid='1' name='p'>
        <Uninstall><regkey name='HKEY_CURRENT_USER\Software\JunkSweepTest'/></Uninstall>
        <kernel><file name='gone.exe'/></kernel>
        <extend>
          <file path='%installpath%' wildcard='*' recusion='1'/><delFolder dir='%installpath%'/>
        </extend>
      </item></zrc>)");
  const Library library;
  const auto engine = library.Create<IZUninstallEngine>();
  engine->Init();

  // The base has 200 files in 50 folders. The three comparisons each have 2,000 files: in the same
  // 50 folders, in 500 folders side by side, and in 500 folders nested up to 20 deep.
  const Times small = Measure(*engine, {.width = 25, .depth = 2, .files = 4});
  const auto compare = [&](const std::string& what, const Tree& tree) {
    const Times large = Measure(*engine, tree);
    ReportRatio("scan leftovers, " + what, large.scan, "a tenth", small.scan, kLinearGrowth);
    ReportRatio("clean leftovers, " + what, large.clean, "a tenth", small.clean, kLinearGrowth);
  };
  compare("10x the files", {.width = 25, .depth = 2, .files = 40});
  compare("10x as wide", {.width = 250, .depth = 2, .files = 4});
  compare("10x as deep", {.width = 25, .depth = 20, .files = 4});

  // The system's own price for a call rises with the depth of its path, so the deepest tree is
  // held against that.
  const Tree deepest{.width = 2, .depth = 100, .files = 4};
  ReportRatio("clean leftovers, 100 deep", Measure(*engine, deepest).clean, "bare removal",
              MeasureBareRemoval(deepest), kNoTarget);
}

const Benchmark kUninstall("uninstall", MeasureUninstall);

}  // namespace

}  // namespace zjunksweep

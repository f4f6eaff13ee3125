// Scanning and cleaning a large tree of junk, with a callback set and "removerepeat" on.
#include <string>
#include <string_view>
#include <vector>

#include "bench.h"
#include "core/platform/unique_resource.h"
#include "support/engine.h"
#include "support/files.h"

namespace zjunksweep {
namespace {

// 500 folders of 200 files are the 100,000 files of the rows below; a tenth of the folders gives
// 10,000.
constexpr int kFolderCount = 500;
constexpr int kFilesInAFolder = 200;
constexpr int kScanRuns = 7;
constexpr int kCleanRuns = 3;

// Only counts, so that the host's own work is not measured.
class CountingCallback final : public IZTrashEngineCallback {
 public:
  void ZJS_CALL OnScanMessage(const TrashEngineMessage* message, uint32_t) override {
    entries += message->type == TrashEngineMessageType::kEntryFound;
  }
  void ZJS_CALL OnCleanMessage(const TrashEngineMessage* message, uint32_t) override {
    // The status is added as it is, so an entry reported with status 0 leaves the count short and
    // RequireEveryFile fails.
    if (const auto* cleaned = MessageAs<EntryCleanedMessage>(message)) entries += cleaned->status;
  }
  void ZJS_CALL OnProgress(uint32_t) override {}
  uint8_t ZJS_CALL IsCancelled() override { return 0; }

  size_t entries = 0;
};

// A tree of non-empty files, and an engine whose one item is that tree.
class JunkTree {
 public:
  JunkTree(std::wstring_view name, int folder_count)
      : root_(WorkPath(name)),
        engine_({{kItem, 1, Rules(Dir(name, R"(wildcard="*.tmp" recursion="1" depth="9")")),
                  R"(removerepeat="1")"}}) {
    for (int i = 0; i < folder_count * kFilesInAFolder; ++i) {
      // File 1234 goes to folder6\file1234.tmp, as 1234 / 200 is 6.
      paths_.push_back(root_ + L"\\folder" + std::to_wstring(i / kFilesInAFolder) + L"\\file" +
                       std::to_wstring(i) + L".tmp");
    }
    // The engine gets the address of a member, so a JunkTree must stay where it was built. The
    // callback is declared before the engine and therefore outlives it.
    engine_->SetCallback(&callback_);
  }

  const std::wstring& root() const { return root_; }
  const std::vector<std::wstring>& paths() const { return paths_; }

  void Plant() const { MakeManyFiles(paths_); }
  void Reset() const { engine_->Reset(); }
  void Scan() {
    engine_.Scan({kItem});
    RequireEveryFile();
  }
  void Clean() {
    engine_.Clean({kItem});
    RequireEveryFile();
  }

 private:
  static constexpr uint32_t kItem = 1;

  // Scan and Clean share one counter. It returns to zero after each check, so a clean is not
  // credited with the entries of the scan before it.
  void RequireEveryFile() {
    Require(callback_.entries == paths_.size(), L"The engine missed files");
    callback_.entries = 0;
  }

  std::wstring root_;
  std::vector<std::wstring> paths_;
  CountingCallback callback_;
  TestEngine engine_;
};

// The floor for a scan: it walks the tree with the find functions alone and keeps nothing. Each
// level has its own `entry`, so the recursion does not disturb the caller's search.
void ListBare(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  const UniqueFind search(FindFirstFileW((folder + L"\\*").c_str(), &entry));
  do {
    // Skips "." and "..", without which the recursion would not end. The planted folders all begin
    // with "folder", so none is lost.
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && entry.cFileName[0] != L'.')
      ListBare(folder + L'\\' + entry.cFileName);
  } while (FindNextFileW(search.get(), &entry));
}

double TimeScan(JunkTree& tree) {
  // The reset runs before every scan and outside the timing, so each run starts from the same
  // state.
  return MedianSeconds(
      kScanRuns, [&] { tree.Scan(); }, [&] { tree.Reset(); });
}

double MeasureBytesPerEntry(JunkTree& tree) {
  // Resetting before the first reading keeps whatever it frees out of the difference.
  tree.Reset();
  const size_t before = HeapBytesInUse();
  tree.Scan();
  size_t bytes = HeapBytesInUse() - before;
  // Takes off the characters of each path, two bytes apiece, but not their terminators. What is
  // left is the cost of an entry apart from its path.
  for (const std::wstring& path : tree.paths()) bytes -= path.size() * sizeof(wchar_t);
  return static_cast<double>(bytes) / static_cast<double>(tree.paths().size());
}

const Benchmark kScan("scan", [] {
  JunkTree tenth(L"small", kFolderCount / 10);
  JunkTree tree(L"large", kFolderCount);
  tenth.Plant();
  tree.Plant();
  const double listing = MedianSeconds(kScanRuns, [&] { ListBare(tree.root()); });
  const double scan = TimeScan(tree);
  ReportRatio("scan of 100,000 files", scan, "a bare listing", listing, 1.5);
  ReportRatio("scan of 100,000 files", scan, "that of 10,000", TimeScan(tenth), kLinearGrowth);
  ReportAmount("result entry beyond its path", MeasureBytesPerEntry(tree), "bytes", 400);
});

// The clean and a bare DeleteFileW loop over the same files, taken in turns so that both meet the
// disk in the same state.
class CleanTimes {
 public:
  // Plants twice, because the bare loop deletes the first set. The clean works on the results of a
  // scan, which runs just before it and is not timed.
  void Add(JunkTree& tree) {
    tree.Plant();
    bare_.push_back(Seconds([&] {
      for (const std::wstring& path : tree.paths()) DeleteFileW(path.c_str());
    }));
    tree.Plant();
    tree.Scan();
    clean_.push_back(Seconds([&] { tree.Clean(); }));
  }

  double clean() const { return Median(clean_); }
  double bare() const { return Median(bare_); }
  // A quotient of two medians, not the median of the quotients of single runs.
  double ratio() const { return clean() / bare(); }

 private:
  std::vector<double> clean_;
  std::vector<double> bare_;
};

const Benchmark kClean("clean", [] {
  JunkTree tenth(L"small", kFolderCount / 10);
  JunkTree tree(L"large", kFolderCount);
  CleanTimes small;
  CleanTimes large;
  // The two sizes alternate as well, so a slow spell of the disk does not fall on one of them
  // alone.
  for (int run = 0; run < kCleanRuns; ++run) {
    small.Add(tenth);
    large.Add(tree);
  }
  constexpr std::string_view kBare = "a bare DeleteFileW loop";
  ReportRatio("clean of 10,000 files", small.clean(), kBare, small.bare(), kNoTarget);
  ReportRatio("clean of 100,000 files", large.clean(), kBare, large.bare(), 2.5);
  // If the ratio is 2.0 at 10,000 files and 2.2 at 100,000, the growth is 1.10 and meets the 1.2.
  ReportGrowth("clean's ratio to its bare loop, 100,000 files", large.ratio(), "that at 10,000",
               small.ratio(), 1.2);
  ReportRatio("clean of 100,000 files", large.clean(), "that of 10,000", small.clean(),
              kLinearGrowth);
  ReportRatio("bare DeleteFileW loop, 100,000 files", large.bare(), "that of 10,000", small.bare(),
              kNoTarget);
});

}  // namespace

}  // namespace zjunksweep

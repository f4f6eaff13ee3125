// A whole-disk scan of a made-up volume: a tenth of its records are folders, and one in a thousand
// matches one of fifty rules.
#include <string>
#include <vector>

#include "bench.h"
#include "core/files/folder_listing.h"
#include "core/text/strings.h"
#include "support/disk_enum_files.h"
#include "support/files.h"
#include "support/test_volume.h"

namespace zjunksweep {
namespace {

constexpr int kRecordCount = 1'000'000;
constexpr int kRecordsPerFolder = 10;
// Must divide the record counts used, since the expected hits are a plain quotient.
constexpr int kRecordsPerHit = 1000;
constexpr int kRuns = 3;

// Fifteen words in three masks each give 45 rules of style 0, and five regular expressions of
// style 1 make it 50.
void WriteFiftyRules() {
  std::string patterns;
  int id = 0;
  const auto add = [&](const std::string& mode, int style) {
    patterns += "<pattern id='" + std::to_string(++id) + "' rulestyle='" + std::to_string(style) +
                "' mode='" + mode + "'/>";
  };
  for (const std::string word : {"tmp", "bak", "old", "dmp", "chk", "gid", "syd", "log", "err",
                                 "temp", "part", "trace", "crash", "cache", "thumb"}) {
    for (const std::string& mode : {"*." + word, word + "*.??_", "*" + word + "*.dat"})
      add(mode, 0);
  }
  for (const char* mode : {"^~.*\\.doc[xm]?$", "^[0-9a-f]{32}$", "\\.log\\.[0-9]+$",
                           "^(setup|install)[0-9]*\\.txt$", "_backup_\\d{8}"}) {
    add(mode, 1);
  }
  WriteEnumRules(EnumRuleItem(1, patterns));
}

// The name depends on the index alone, so the volume's record and the real file of a hit agree
// without being stored. Stems repeat every 5 and extensions every 7, so their pairs repeat every
// 35. Index 1001 is a hit and gives "quarterly report 1001.tmp".
std::wstring FileName(int index) {
  const std::wstring_view stems[] = {L"IMG_", L"quarterly report ", L"lib", L"chapter-", L"setup"};
  const std::wstring_view extensions[] = {L".dll", L".jpg", L".docx",    L".html",
                                          L".xml", L".dat", L".manifest"};
  const bool is_hit = index % kRecordsPerHit == 1;
  return Concat(stems[index % std::size(stems)], std::to_wstring(index),
                is_hit ? L".tmp" : extensions[index % std::size(extensions)]);
}

// Where the file of a record lies: each folder in the one whose number is a tenth of its own.
std::wstring RecordPath(int index) {
  std::wstring path = FileName(index);
  // Builds the path from the innermost folder outwards. Record 12001 lies in folder 1200, then
  // 120, 12, 1 and 0. The test for 0 follows the prepending, so folder 0 tops every path.
  for (int folder = index / kRecordsPerFolder;; folder /= 10) {
    path = Concat(L"some folder ", std::to_wstring(folder), L"\\", path);
    if (folder == 0) return L"D:\\" + path;
  }
}

// Each folder holds the files that follow it, and ten folders. The files of the hits are there.
void FillVolume(TestVolume& volume, int record_count) {
  const auto reference = [](int index) { return MakeReference(100 + index); };
  for (int index = 0; index < record_count; ++index) {
    const int folder = index / kRecordsPerFolder;
    if (index % kRecordsPerHit == 1) MakeFile(RecordPath(index));
    if (index % kRecordsPerFolder != 0) {
      // The first record of each ten is the folder itself, so record 1234 has record 1230, "some
      // folder 123", as its parent.
      volume.Add({reference(index), reference(folder * kRecordsPerFolder), FileName(index)});
    } else {
      // Must give the same nesting as RecordPath. Folder 123 has the parent record 120, which is
      // folder 12; folder 0 hangs from the root.
      const uint64_t parent = folder == 0 ? kRootReference : reference(folder / 10 * 10);
      volume.Add({reference(index), parent, L"some folder " + std::to_wstring(folder),
                  FILE_ATTRIBUTE_DIRECTORY});
    }
  }
}

// Owns a filled volume and an engine that reports back to this object. Every Run scans the same
// volume again and checks the hits, so a scan that skips work cannot pass as a fast one.
class VolumeScan final : private IZDiskEnumCallback {
 public:
  explicit VolumeScan(int record_count) : expected_hits_(record_count / kRecordsPerHit) {
    FillVolume(volumes_[L'D'], record_count);
    engine_->SetCallback(this);
    engine_->Init();
  }

  double Time() {
    return MedianSeconds(kRuns, [&] { Run(); });
  }

  // When the results begin, all that the enumerator keeps of a drive is in memory.
  size_t HeldBytes() {
    // Read after the constructor, so the made-up volume itself is not counted. The flag is off
    // during Time, which keeps the heap reading out of the timed scans.
    const size_t before = HeapBytesInUse();
    measures_memory_ = true;
    Run();
    return bytes_at_results_ - before;
  }

 private:
  void Run() {
    hits_ = 0;
    engine_->Scan();
    Require(hits_ == expected_hits_, L"the number of hits");
  }

  void ZJS_CALL OnEnumMessage(const DiskEnumMessage* message, uint32_t /*reserved*/) override {
    if (message->type == DiskEnumMessageType::kFileFound) ++hits_;
    if (message->type == DiskEnumMessageType::kResultListBegin && measures_memory_)
      bytes_at_results_ = HeapBytesInUse();
  }

  void ZJS_CALL OnSpecialFileMessage(const DiskEnumMessage*, uint32_t) override {}

  // The order of these members matters: the volumes and the engine are made from the library, and
  // destruction in reverse releases the engine first.
  const Library library_;
  TestVolumes volumes_{library_};
  const UniqueRef<IZDiskEnumEngine> engine_ = library_.Create<IZDiskEnumEngine>();
  const int expected_hits_;
  int hits_ = 0;
  bool measures_memory_ = false;
  size_t bytes_at_results_ = 0;
};

// The floor for a single record: 25 folders of 200 files are listed through FolderListing, and the
// median is divided by their 5,000 entries.
double SecondsPerListedEntry() {
  constexpr int kFolders = 25;
  constexpr int kFilesPerFolder = 200;
  std::vector<std::wstring> folders;
  for (int folder = 0; folder < kFolders; ++folder) {
    folders.push_back(WorkPath(std::to_wstring(folder)));
    for (int file = 0; file < kFilesPerFolder; ++file) {
      MakeFile(Concat(folders.back(), L"\\", FileName(file)));
    }
  }
  const double seconds = MedianSeconds(kRuns, [&] {
    for (const std::wstring& folder : folders) {
      for ([[maybe_unused]] const FolderEntry& entry : FolderListing::Of(folder)) continue;
    }
  });
  return seconds / (kFolders * kFilesPerFolder);
}

void MeasureEnumeration() {
  // Comes before either VolumeScan is built, because their constructor already calls Init.
  WriteFiftyRules();
  const double entry_seconds = SecondsPerListedEntry();
  // The temporary is destroyed at the end of this statement, so the small volume is gone before
  // the large one is filled.
  const double tenth_seconds = VolumeScan(kRecordCount / 10).Time();
  VolumeScan scan(kRecordCount);
  const double seconds = scan.Time();
  ReportRatio("enumerate a disk, per record", seconds / kRecordCount, "an entry of a listing",
              entry_seconds, 1);
  ReportRatio("enumerate 1,000,000 records", seconds, "100,000 records", tenth_seconds,
              kLinearGrowth);
  ReportAmount("memory for 100,000 folders and 1,000 hits", scan.HeldBytes() / 1e6, "MB", 32);
}

const Benchmark kEnumeration("disk_enumeration", MeasureEnumeration);

}  // namespace
}  // namespace zjunksweep

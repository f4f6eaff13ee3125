/*
 * Finds junk files by reading each drive's file table once, matching names as they come, and only
 * then rebuilding the paths of the few files that matched. EnumNtfsDrives has to run first, since
 * ScanAllDrives visits only the drives collected there. For each drive the records are gathered in
 * memory, then gone through once per rule kind, and the hits that pass every check go to the
 * callback. Begin and end calls of the callback are nested by scan, drive and kind, and stay
 * paired after a stop.
 */
#include "EnumDisk/ntfs_disk_enumer.h"

#include <psapi.h>

#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "EnumDisk/folder_tree.h"
#include "EnumDisk/usn_records.h"
#include "core/files/drives.h"
#include "core/files/file_status.h"
#include "core/log/log.h"
#include "core/platform/clock.h"

namespace zjunksweep {
namespace {

struct MatchedFile {
  uint64_t reference;
  uint64_t parent;
  std::wstring name;
  NameMatch match;
};

// NTFS's own files, and the folder $Extend with all below it, are nobody's junk.
bool IsMetadata(uint64_t reference, std::wstring_view name) {
  constexpr uint64_t kFirstUserRecordNumber = 16;
  return RecordNumberOf(reference) < kFirstUserRecordNumber && name.starts_with(L'$');
}

// A failed query gives zeros, so such a drive adds nothing to the scanned size.
DriveSpace QueryDriveSpace(const std::wstring& drive) {
  ULARGE_INTEGER available, total, free;
  if (!GetDiskFreeSpaceExW(drive.c_str(), &available, &total, &free)) return {};
  return {total.QuadPart, free.QuadPart};
}

void LogMemoryUsage() {
  PROCESS_MEMORY_COUNTERS memory{};
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  ZLOG(kWarning) << L"Working set size: " << memory.WorkingSetSize;
}

}  // namespace

// What one pass over a drive leaves behind. Paths cannot be built during the pass, because a
// file's folders may be listed after the file itself.
struct ZNtfsDiskEnumer::DriveRecords {
  void Add(const UsnRecord& record, const DiskEnumRuleSet& rules) {
    name.resize(record.name_bytes.size() / sizeof(wchar_t));
    std::memcpy(name.data(), record.name_bytes.data(), record.name_bytes.size());
    ++(record.is_folder ? folder_count : file_count);
    // Counted, but not kept. As $Extend is then missing from the tree, no path can be built for a
    // file below it, whatever that file's record number.
    if (IsMetadata(record.reference, name)) return;
    if (record.is_folder) {
      folders.Add(record.reference, record.parent, name);
    } else {
      AddFile(record, rules.MatchName(name));
    }
  }

  // A file is known by its latest record, which may give it another name or folder.
  void AddFile(const UsnRecord& record, std::optional<NameMatch> match) {
    // While nothing has matched yet, the lookup is spared for every file of the drive.
    const auto known = matched_at.empty() ? matched_at.end() : matched_at.find(record.reference);
    if (known != matched_at.end()) {
      // Overwritten even when the new name matches no rule. If a file is listed as a.tmp, which
      // matches, and later as a.doc, which does not, its entry loses its kind and no result list
      // takes it up. Removing the entry instead would shift the positions held in matched_at.
      matched_files[known->second] = {record.reference, record.parent, name,
                                      match.value_or(NameMatch{})};
    } else if (match) {
      matched_at.emplace(record.reference, matched_files.size());
      matched_files.push_back({record.reference, record.parent, name, *match});
    }
  }

  FolderTree folders;
  // A file whose latest name matches no rule keeps its place, with no kind.
  std::vector<MatchedFile> matched_files;
  // From the whole file reference to the position in matched_files, where entries are never
  // removed.
  std::unordered_map<uint64_t, size_t> matched_at;
  uint64_t folder_count = 0;
  uint64_t file_count = 0;
  // Of the record in hand; kept for its memory.
  std::wstring name;
};

void ZNtfsDiskEnumer::EnumNtfsDrives() {
  for (std::wstring& root : GetFixedDrives()) {
    if (IsNtfsVolume(root)) drives_.insert(std::move(root));
  }
}

void ZNtfsDiskEnumer::ScanAllDrives() {
  const Stopwatch stopwatch;
  TrashTally totals;
  uint64_t volume_bytes = 0;
  // Starts afresh, so that folders found plain in an earlier scan are judged again, as they may
  // have become links since.
  hit_places_ = HitPlaces();
  callback_.OnEnumBegin();
  for (const std::wstring& drive : drives_) {
    if (stop_) break;
    const DriveSpace space = QueryDriveSpace(drive);
    totals += ScanDrive(drive, space);
    volume_bytes += space.total_bytes;
  }
  ZLOG(kWarning) << L"Total scan time: " << stopwatch.ElapsedMilliseconds()
                 << L", total file count: " << totals.count << L", total file size: "
                 << totals.bytes;
  ZLOG(kWarning) << L"Total scanned drive size: " << volume_bytes;
  callback_.OnEnumEnd(totals);
}

TrashTally ZNtfsDiskEnumer::ScanDrive(const std::wstring& drive, DriveSpace space) {
  // Reported even for a drive that then fails to open, which ends with empty totals.
  callback_.OnDriveBegin(drive, space);
  ZLOG(kInfo) << L"Scanning disk drive " << drive << L"[Free:" << space.free_bytes << L"/Total:"
              << space.total_bytes << L"]......";
  TrashTally totals;
  if (auto volume = NtfsVolume::Open(drive); volume && !stop_) {
    totals = EnumDriverFiles(drive, *volume);
  }
  callback_.OnDriveEnd(drive, totals);
  return totals;
}

TrashTally ZNtfsDiskEnumer::EnumDriverFiles(const std::wstring& drive, NtfsVolume& volume) {
  const Stopwatch stopwatch;
  ZLOG(kWarning) << L"EnumDriverFiles(" << drive << L") Begin----------------";
  const auto records = ReadDriveRecords(volume);
  if (!records) {
    ZLOG(kWarning) << L"[Error] Out of memory!!!";
    return {};
  }
  ZLOG(kWarning) << L"EnumDriverFiles(" << drive << L") End----------------";
  ZLOG(kWarning) << records->folder_count << L" dirs and " << records->file_count
                 << L" files scanned, time elapsed: " << stopwatch.ElapsedMilliseconds();

  const TrashTally totals = GetScanResults(drive, *records);
  ZLOG(kWarning) << L"Scan result in " << drive << L">>>>>>>>>>> File count: " << totals.count
                 << L" File size: " << totals.bytes;
  // Logged while the drive's records are still held, so that the figure includes them.
  LogMemoryUsage();
  return totals;
}

// Nothing when memory runs out, which need not keep a smaller drive from being scanned.
std::optional<ZNtfsDiskEnumer::DriveRecords> ZNtfsDiskEnumer::ReadDriveRecords(
    NtfsVolume& volume) const try {
  // Running out of memory anywhere in here drops all that was read of the drive, whereas an answer
  // that makes no progress keeps the records gathered so far.
  DriveRecords records;
  for (std::optional<uint64_t> start = 0; start && !stop_;) {
    // The reader works on the volume's own buffer, which the next ReadRecords overwrites, so it
    // must be used up within this round.
    UsnRecordReader reader(volume.ReadRecords(*start));
    while (const auto record = stop_ ? std::nullopt : reader.Next()) records.Add(*record, rules_);
    const auto next = reader.next_start();
    // A volume that would answer the same again, or go back, would be asked without end.
    if (next && RecordNumberOf(*next) <= RecordNumberOf(*start)) {
      ZLOG(kWarning) << L"DeviceIoControl FSCTL_ENUM_USN_DATA failed. Error number: "
                     << ERROR_INVALID_DATA;
      break;
    }
    start = next;
  }
  return records;
} catch (const std::bad_alloc&) {
  return std::nullopt;
}

TrashTally ZNtfsDiskEnumer::GetScanResults(const std::wstring& drive, const DriveRecords& records) {
  const Stopwatch stopwatch;
  ZLOG(kWarning) << L"GetScanResults(" << drive << L") Begin----------------";
  TrashTally totals;
  for (const RuleKind kind : kRuleKinds) totals += BuildResultList(drive, records, kind);
  ZLOG(kWarning) << L"GetScanResults(" << drive << L") End, time elapsed: "
                 << stopwatch.ElapsedMilliseconds() << L"----------------";
  return totals;
}

// After a stop the files are still counted, but no longer looked at.
TrashTally ZNtfsDiskEnumer::BuildResultList(const std::wstring& drive, const DriveRecords& records,
                                            RuleKind kind) {
  callback_.OnResultListBegin(drive, kind);
  TrashTally totals;
  for (const MatchedFile& file : records.matched_files) {
    if (file.match.rule.kind != kind) continue;
    // Counted before any check, and the size is added before the rule's conditions. Of three
    // matched files, one without a path, one of 100 bytes that its rule rejects and one of 50
    // bytes that passes, the totals are 3 files and 150 bytes, with one file reported.
    ++totals.count;
    if (stop_) continue;
    const auto path = records.folders.BuildPath(drive, file.parent, file.name);
    if (!path) continue;
    const uint64_t size = GetHitSize(*path);
    totals.bytes += size;
    // A locked file is measured as 0 too, and stays a hit.
    if (size == 0 && IsPathMissing(*path)) continue;
    if (!rules_.FilterHit(file.match.rule, *path, size) || !hit_places_.IsJunkPlace(*path))
      continue;
    callback_.OnFileFound(file.match, *path, size);
    ZLOG(kInfo) << L">>>>>" << *path << L"[Size:" << size << L"](" << file.reference << L")\t";
  }
  callback_.OnResultListEnd(drive, kind, totals);
  return totals;
}

}  // namespace zjunksweep

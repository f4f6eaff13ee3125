/*
 * Lists the files of an item's rogue programs one by one, then adds a single summary that carries
 * the fix. The scanner singleton does the finding; this code walks the folders it recorded and
 * adds up their bytes.
 */
#include "ScanObject/rogue_soft_work_item.h"

#include <deque>
#include <memory>
#include <set>
#include <utility>

#include "ResultObject/rogue_soft_result.h"
#include "ScanObject/rogue_soft_scanner.h"

namespace zjunksweep {
namespace {

// Handed to the summary entry, which can then start the fix without knowing the scanner.
bool FixRogueSoftware(uint32_t item_id, const std::set<uint32_t>& left_out) {
  return ZRogueSoftScanner::Instance().RunFix(item_id, left_out);
}

}  // namespace

bool ZRogueSoftScanWorkItem::Scan() {
  ZRogueSoftScanner& scanner = ZRogueSoftScanner::Instance();
  scanner.ScanForItem(GetTypeId());
  // A copy, since the host's callback may reset the scanner through another engine.
  const std::deque<RogueRecord> records = scanner.GetRecords(GetTypeId());

  uint64_t found_size = 0;
  for (const RogueRecord& record : records) {
    SetCurrent(record.index, 0, reinterpret_cast<uintptr_t>(record.process_names.c_str()),
               static_cast<uint32_t>(record.soft_type));
    // A record without a usable folder, or with one behind a foreign link, lists no files but
    // still counts as a program below.
    if (record.folder && !IsBehindForeignLink(*record.folder))
      found_size += RogueFolderWalk(*record.folder);
  }

  GetScanResult().SetEntryCount(records.size());
  ZTrashSubItemResultBase* summary = GetScanResult().AddSubItem(
      std::make_unique<ZRogueSoftSubItemResult>(GetTypeId(), GetSubType(), FixRogueSoftware));
  // Only now, since the result has counted these bytes with the files.
  summary->SetSize(found_size);
  return true;
}

uint64_t ZRogueSoftScanWorkItem::RogueFolderWalk(std::wstring_view folder) {
  uint64_t found_size = 0;
  for (const FolderEntry& listed : FolderListing::Of(folder)) {
    WalkHit hit(folder, listed);
    if (hit.is_folder) {
      // Only files become entries; a folder just passes up its sum. Files of 4096 and 8192 bytes
      // in two subfolders return 12288.
      found_size += RogueFolderWalk(hit.path);
      continue;
    }
    auto entry = MakeFoundEntry(std::move(hit));
    // The size must be read before the entry is moved away.
    found_size += entry->GetSize();
    AddEntry(std::move(entry));
  }
  return found_size;
}

}  // namespace zjunksweep

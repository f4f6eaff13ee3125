/*
 * Has the system-fixer module look for rogue software, and keeps its reports by item until the
 * next reset. `ScanForItem` runs a task, the module reports through `OnItem`, and `Collect` checks
 * and files each report. `RunFix` later gives the stored reports back to the module, so a reset
 * between scan and fix leaves it nothing to do.
 */
#include "ScanObject/rogue_soft_scanner.h"

#include <utility>
#include <vector>

#include "ScanObject/folder_processes.h"
#include "core/deletion/scan_globals.h"
#include "core/files/special_folder_table.h"
#include "core/log/log.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"

namespace zjunksweep {
namespace {

struct RogueTask {
  FixerTaskCode code;
  // Also names the fix.
  const wchar_t* text;
  // Whether several items are served by one run.
  bool is_shared;
};

constexpr RogueTask TaskOf(uint32_t item_id) {
  if (item_id == kLastRogueSoftItem)
    return {FixerTaskCode::kThirdRogueScan, L"11B10EB6-9640-4640-B824-33495F2FD81D", false};
  return {FixerTaskCode::kSharedRogueScan, L"F9D61AD1-FB24-4b08-BA36-7520F3E823BE", true};
}

}  // namespace

ZRogueSoftScanner& ZRogueSoftScanner::Instance() {
  static ZRogueSoftScanner instance;
  return instance;
}

void ZRogueSoftScanner::Init() {
  // The list of types is loaded only along with the module.
  if (LoadFixer()) list_.Load();
}

void ZRogueSoftScanner::Uninit() {
  // The records are not cleared here; that is left to `Reset`.
  UnloadFixer();
  list_.Clear();
}

void ZRogueSoftScanner::Reset() {
  // Ends the life of every record, and so of pointers from `GetRogueSoftInfo`.
  for (auto& records : records_) records.clear();
  shared_task_done_ = false;
  ForgetStop();
}

void ZRogueSoftScanner::ScanForItem(uint32_t item_id) {
  if (!IsLoaded()) Init();
  const RogueTask task = TaskOf(item_id);
  if (task.is_shared) {
    if (shared_task_done_ || ZScanGlobals::Instance().IsFlagSet()) return;
    // Set before the task runs, so a shared task that fails or is stopped is not tried again until
    // `Reset`.
    shared_task_done_ = true;
  }
  RunTask(task.code, task.text);
}

const std::deque<RogueRecord>& ZRogueSoftScanner::GetRecords(uint32_t item_id) const {
  // The first item maps to slot 0. An id outside the range makes `at` throw.
  return records_.at(item_id - kFirstRogueSoftItem);
}

const RogueRecord* ZRogueSoftScanner::GetRogueSoftInfo(uint32_t item_id, uint32_t index) const {
  const auto& records = GetRecords(item_id);
  return index < records.size() ? &records[index] : nullptr;
}

bool ZRogueSoftScanner::RunFix(uint32_t item_id, const std::set<uint32_t>& excluded_indexes) {
  const auto& records = GetRecords(item_id);
  if (records.empty()) return true;
  std::vector<ZSysDoctScanResultItem> selection;
  std::vector<std::wstring> folders;
  for (const RogueRecord& record : records) {
    if (excluded_indexes.contains(record.index)) continue;
    selection.push_back(record.entry);
    if (record.folder) folders.push_back(*record.folder);
  }
  // Must be read before the selection is moved into the task. With everything excluded the task is
  // still called, but its failure then does not matter.
  const bool nothing_to_fix = selection.empty();
  if (IsLoaded()) KillProcessesByPath(folders);
  return RunFixTask(TaskOf(item_id).text, std::move(selection)) || nothing_to_fix;
}

HRESULT ZRogueSoftScanner::OnItem(const ZSysDoctScanResultItem* entry) {
  if (entry != nullptr) CollectIfScanning(*entry);
  return S_OK;
}

void ZRogueSoftScanner::Collect(const ZSysDoctScanResultItem& entry) {
  const std::wstring_view folder = entry.Value(L"folder");
  if (GetSpecialFolderTable().IsSpecialFolderPath(folder)) {
    ZLOG(kInfo) << L"Match SysDirs: " << folder;
    return;
  }
  const uint32_t type = ParseUInt32(entry.Value(L"type"));
  // Types count from 1 and slots from 0, so type 2 goes to `records_[1]`. A type that was reported
  // as 0 or lies past the last slot is dropped.
  if (type < 1 || type > records_.size()) return;
  auto& records = records_[type - 1];
  // The index is taken before the record is added, so the first gets 0 and index and position stay
  // equal, as `GetRogueSoftInfo` needs. Growing a deque at its end does not move earlier records.
  records.push_back({
      .index = records.size(),
      .soft_name = std::wstring(entry.name()),
      .process_names = std::wstring(entry.Value(L"process")),
      .folder = NormalizeOrdinaryPath(folder),
      .soft_type = list_.GetTypeByName(entry.name()),
      .entry = entry,
  });
}

bool ZRogueSoftScanner::IsCompletion(std::wstring_view event_name) const {
  // Matched by its beginning and in any letter case, so an event name with more text after
  // "FixComplete" counts too.
  return SystemFixerClient::IsCompletion(event_name) ||
         StartsWithNoCase(event_name, L"FixComplete");
}

}  // namespace zjunksweep

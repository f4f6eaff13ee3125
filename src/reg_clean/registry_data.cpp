#include "reg_clean/registry_data.h"

#include <utility>

#include "core/platform/clock.h"
#include "core/text/strings.h"
#include "reg_clean/checks/walk.h"
#include "reg_clean/scan_statistics.h"
#include "reg_clean/scanner_table.h"
#include "reg_clean/sregtrash_list.h"

namespace zjunksweep {
namespace {

RegScanLocation GetDeclaredLocation(const RegScannerDescriptor& scanner) {
  const bool is_base = scanner.kind == ScannerKind::kBase;
  return {.scanner_name = Concat(is_base ? L"reg_clean_base" : L"reg_clean_ex",
                                 L"::CRegistryData::", scanner.name),
          .category = scanner.category,
          .root = scanner.root,
          .key_path = scanner.key_path};
}

// Each returns false when the scan must stop.
bool ScanKey(CRegistryData& owner, const RegScannerDescriptor& scanner, RegScanLocation key) {
  if (scanner.kind == ScannerKind::kExtension) {
    key.view = ListViews(scanner.views).front();
    return WalkBothViews(owner, key, scanner.check);
  }
  for (const RegView view : ListViews(scanner.views)) {
    key.view = view;
    WalkKey(owner, key, view, scanner.check);
  }
  return !owner.MustStop();
}

bool RunScanner(CRegistryData& owner, const RegScannerDescriptor& scanner, RegScanLocation key) {
  if (scanner.root == kUserThenMachine) {
    key.root = HKEY_CURRENT_USER;
    if (!ScanKey(owner, scanner, key)) return false;
    key.root = HKEY_LOCAL_MACHINE;
  }
  return ScanKey(owner, scanner, key);
}

}  // namespace

bool CRegistryData::RunScanners(RegCategory category, FoundCallback on_found, StopCheck must_stop) {
  found_.clear();
  on_found_ = std::move(on_found);
  must_stop_ = std::move(must_stop);

  for (const RegScannerDescriptor& scanner : GetRegScanners()) {
    if (MustStop()) return false;
    if (scanner.category != category) continue;
    const RegScanLocation key = GetDeclaredLocation(scanner);
    const Stopwatch stopwatch;
    const bool finished = RunScanner(*this, scanner, key);
    AddRegScanCost(scanner.kind, key.scanner_name, stopwatch.ElapsedMilliseconds());
    if (!finished) return false;
  }
  return true;
}

bool CRegistryData::ReportFoundItem(RegCleanRecord record) {
  if (GetSregtrashList().Contains(BuildRegistryPathText(record.location))) return true;
  return on_found_(*found_.insert(std::move(record)).first);
}

bool CRegistryData::ReportFoundItemCounted(RegCleanRecord record) {
  const bool go_on = ReportFoundItem(std::move(record));
  if (go_on) CountExtensionItem();
  return go_on;
}

void CRegistryData::NoteFileIsPresent(const RegScanLocation& location) const {
  on_found_({.location = location, .is_garbage = false});
}

}  // namespace zjunksweep

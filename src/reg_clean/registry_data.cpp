#include "reg_clean/registry_data.h"

#include <utility>

#include "core/platform/clock.h"
#include "core/registry/real_key_name.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "reg_clean/checks/key_contents.h"
#include "reg_clean/checks/walk.h"
#include "reg_clean/clean_routines.h"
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

struct ItemKeyName {
  // Where the item's key really lies. Nothing when the system does not tell.
  std::optional<std::wstring> real_name;
  // The key that the check read no longer tells where it lies, and the path leads to one that
  // does: the item's key is not the one that was judged.
  bool is_other_key = false;
};

// That of the key that the check read at the item's place, when it read one there; else that of
// the key that the path leads to.
ItemKeyName GetItemKeyName(const RegScanLocation& location) {
  const RegKey* const judged = JudgedKeys::Find(location);
  const bool was_read = judged != nullptr && *judged;
  if (was_read) {
    auto real_name = GetRealKeyName(judged->get());
    if (real_name) return {std::move(real_name)};
  }
  const RegKey key = RegKey::Open(location.root, location.key_path, KEY_QUERY_VALUE, location.view);
  auto real_name = key ? GetRealKeyName(key.get()) : std::nullopt;
  const bool is_other_key = was_read && real_name.has_value();
  return {std::move(real_name), is_other_key};
}

// The item's place by the real name of its key, so that one key reached in both views, in two
// spellings or through HKEY_CLASSES_ROOT and its machine's half is one place. A key's name ends
// with a backslash, which no name of a key does, and a value's with the value's name after two.
std::wstring IdentifyPlace(const RegCleanRecord& record,
                           const std::optional<std::wstring>& real_name) {
  const RegScanLocation& location = record.location;
  const std::wstring name =
      real_name.value_or(Concat(BuildRegistryPathText(location, ValueName::kOmitted), L"|",
                                std::to_wstring(static_cast<int32_t>(location.view))));
  const bool is_value = record.clean_routine == CleanValue;
  return ToLowerCopy(Concat(name, L"\\", is_value ? Concat(L"\\", location.value_name) : L""));
}

}  // namespace

bool CRegistryData::RunScanners(RegCategory category, FoundCallback on_found, StopCheck must_stop) {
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

std::optional<bool> CRegistryData::ReportNewItem(RegCleanRecord record) {
  RegScanLocation& location = record.location;
  if (GetSregtrashList().Contains(BuildRegistryPathText(location))) return std::nullopt;
  const auto [real_name, is_other_key] = GetItemKeyName(location);
  if (is_other_key || !found_.insert(IdentifyPlace(record, real_name)).second) return std::nullopt;
  location.real_name = real_name.value_or(L"");
  location.judged = nullptr;
  if (location.root == HKEY_CLASSES_ROOT && real_name) {
    location.classes_half = IsInUsersHive(*real_name) ? ClassesHalf::kUser : ClassesHalf::kMachine;
  }
  return on_found_(record);
}

bool CRegistryData::ReportFoundItem(RegCleanRecord record) {
  return ReportNewItem(std::move(record)).value_or(true);
}

bool CRegistryData::ReportFoundItemCounted(RegCleanRecord record) {
  const std::optional<bool> go_on = ReportNewItem(std::move(record));
  if (go_on == true) CountExtensionItem();
  return go_on.value_or(true);
}

void CRegistryData::NoteFileIsPresent(const RegScanLocation& location) const {
  RegScanLocation shown = location;
  shown.judged = nullptr;
  on_found_({.location = std::move(shown), .is_garbage = false});
}

}  // namespace zjunksweep

#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "reg_clean/reg_category.h"
#include "reg_clean/reg_clean_record.h"

namespace zjunksweep {

// Runs the registry scanners. For one thread at a time.
class CRegistryData {
 public:
  // The places of a scan, found by all its runs.
  using FoundPlaces = std::set<std::wstring>;

  // Each run leaves out what `found` holds, and adds to it what it hands out. By default the
  // object keeps its own.
  explicit CRegistryData(FoundPlaces* found = nullptr)
      : found_(found != nullptr ? *found : own_found_) {}
  CRegistryData(const CRegistryData&) = delete;
  CRegistryData& operator=(const CRegistryData&) = delete;

  // Returns false to end the walk that found the record. Each place arrives once, however many
  // walks, categories, views or spellings lead to it, and one whose cleaning failed today does not
  // arrive.
  using FoundCallback = std::function<bool(const RegCleanRecord& record)>;
  // Returns true when the scan must stop.
  using StopCheck = std::function<bool()>;

  // False when the scan was stopped before every scanner of the category had run to its end.
  bool RunScanners(RegCategory category, FoundCallback on_found, StopCheck must_stop);

  // The rest is for the checks of a run. Each report returns whether the walk is to go on.
  bool MustStop() const { return must_stop_(); }
  bool ReportFoundItem(RegCleanRecord record);
  // The same, for the items that count in the scan's statistics.
  bool ReportFoundItemCounted(RegCleanRecord record);
  void NoteFileIsPresent(const RegScanLocation& location) const;

 private:
  // The callback's answer, or nothing when the item is not handed out.
  std::optional<bool> ReportNewItem(RegCleanRecord record);

  FoundCallback on_found_;
  StopCheck must_stop_;
  // The places reported, as the system names them. The first record of each is the one that is
  // handed out.
  FoundPlaces own_found_;
  FoundPlaces& found_;
};

}  // namespace zjunksweep

// The object behind `IZJunkSweepEngine`, whose header is the contract of every slot. Each section
// below names the file that holds it.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "ConfigParser/configure_manager.h"
#include "EnumDisk/cache_scanner.h"
#include "FalseAlarmKiller/false_alarm_killer.h"
#include "ResultObject/scanner_callback.h"
#include "core/platform/dll_edge.h"
#include "engine/daily_lists.h"
#include "engine/host_channel.h"
#include "engine/scan_controller.h"
#include "engine/shared_entries.h"
#include "engine/soft_info_report.h"
#include "zjunksweep/junk_sweep_engine.h"

namespace zjunksweep {

class ZJunkSweepEngine final : public IZJunkSweepEngine, private IZScannerCallback {
 public:
  // engine_life.cpp
  HRESULT ZJS_CALL Initialize() override;
  HRESULT ZJS_CALL Uninitialize() override;
  HRESULT ZJS_CALL Reset() override;
  HRESULT ZJS_CALL GetState(EngineState* state) override;
  HRESULT ZJS_CALL Stop() override;
  void ZJS_CALL SetCallback(IZTrashEngineCallback* callback) override;
  ULONG ZJS_CALL AddRef() override;
  ULONG ZJS_CALL Release() override;
  void ZJS_CALL Destroy() override;
  uint32_t ZJS_CALL GetVersion() override;
  HRESULT ZJS_CALL EnableLayersReport(uint32_t on) override;
  HRESULT ZJS_CALL SetIncludeRegistryCategory(uint32_t on) override;
  HRESULT ZJS_CALL SetUseDiskCache(uint32_t on) override;
  HRESULT ZJS_CALL SetCountExcludedSizes(uint32_t on) override;
  HRESULT ZJS_CALL Reserved46(uint32_t, uint32_t) override;

  // catalogue.cpp
  HRESULT ZJS_CALL GetCategoryCount(uint32_t* count) override;
  HRESULT ZJS_CALL GetCategory(uint32_t index, uint32_t* category_id,
                               const wchar_t** name) override;
  HRESULT ZJS_CALL GetCategoryItemCounts(uint32_t category_id, uint32_t* present_count,
                                         uint32_t* absent_count) override;
  HRESULT ZJS_CALL GetCategoryItem(uint32_t category_id, uint32_t index, uint32_t* item_id,
                                   uint32_t* selected_by_default, const wchar_t** name,
                                   const wchar_t** text) override;
  HRESULT ZJS_CALL GetCategoryAbsentItem(uint32_t category_id, uint32_t index, uint32_t* item_id,
                                         const wchar_t** name) override;
  HRESULT ZJS_CALL GetItemName(uint32_t item_id, const wchar_t** name) override;
  HRESULT ZJS_CALL GetItemResidueFlag(uint32_t item_id, uint32_t* residue) override;
  HRESULT ZJS_CALL GetSubItemCount(uint32_t item_id, uint32_t* count) override;
  HRESULT ZJS_CALL GetSubItem(uint32_t item_id, uint32_t index, uint32_t* sub_id,
                              const wchar_t** name) override;
  HRESULT ZJS_CALL GetSubItemName(uint32_t item_id, uint32_t sub_id, const wchar_t** name) override;
  HRESULT ZJS_CALL GetDatabaseVersion(wchar_t* buffer) override;
  HRESULT ZJS_CALL RefreshInstallState() override;

  // scan_road.cpp
  HRESULT ZJS_CALL AddScanItem(uint32_t item_id) override;
  HRESULT ZJS_CALL AddScanCategory(uint32_t category_id) override;
  HRESULT ZJS_CALL Scan() override;

  // clean_road.cpp
  HRESULT ZJS_CALL SelectCleanItem(uint32_t item_id, RunningProgramPolicy policy) override;
  HRESULT ZJS_CALL SelectSubItemByPath(uint32_t item_id, const wchar_t* path) override;
  HRESULT ZJS_CALL ExcludeSubItem(uint32_t item_id, uint32_t sub_id) override;
  HRESULT ZJS_CALL Clean() override;

  // result_queries.cpp
  HRESULT ZJS_CALL GetItemTrashSize(uint32_t item_id, uint64_t* bytes) override;
  HRESULT ZJS_CALL GetCategoryTrashSize(uint32_t category_id, uint64_t* bytes) override;
  HRESULT ZJS_CALL GetRemainingTrashSize(uint64_t* bytes) override;
  HRESULT ZJS_CALL QueryItemDetails(uint32_t item_id, uint32_t* count) override;
  HRESULT ZJS_CALL GetItemDetail(uint32_t index, EntryKind* kind, uint64_t* bytes,
                                 FILETIME* created, const wchar_t** path) override;
  BOOL ZJS_CALL IsItemProgramRunning(uint32_t item_id) override;
  HRESULT ZJS_CALL IsItemProgramRunningEx(uint32_t item_id, uint32_t* running) override;
  void ZJS_CALL GetCleanResult(uint32_t* count, uint64_t* bytes) override;
  HRESULT ZJS_CALL GetSkippedItemCount(uint32_t* count) override;
  HRESULT ZJS_CALL GetSkippedItem(uint32_t index, uint32_t* item_id, uint64_t* bytes) override;

  // rogue_queries.cpp
  HRESULT ZJS_CALL GetRogueSoftInfo(uint32_t item_id, uint32_t index, const wchar_t** name,
                                    const wchar_t** processes, uint32_t reserved) override;
  HRESULT ZJS_CALL GetRogueTypeCount(uint32_t* count) override;
  HRESULT ZJS_CALL GetRogueType(uint32_t index, const wchar_t** description,
                                uint32_t* type_id) override;

 private:
  struct CategoryRecord {
    uint32_t id = 0;
    std::wstring name;
    std::vector<SoftItemInfo> present_items;
    std::vector<SoftItemInfo> absent_items;
  };

  // What lives for one `Scan`.
  struct ScanRun {
    int64_t id = 0;
    uint32_t item_count = 0;
    uint32_t items_done = 0;
    // The scan flag as it stood at the start.
    bool counts_built_in_items = false;
    bool uses_disk_cache = false;
    uint32_t first_category_id = 0;
    JointTally found;
  };

  struct CleanChoice {
    uint32_t item_id = 0;
    RunningProgramPolicy policy{};
  };

  struct CleanGroup {
    uint32_t category_id = 0;
    std::vector<CleanChoice> items;
  };

  struct ItemDetailRow {
    EntryKind kind{};
    uint64_t size = 0;
    FILETIME time{};
    std::wstring path;
  };

  // engine_life.cpp
  bool CanAcceptTask() const;
  // Runs a scan or a clean in the state `running`. The engine outlives it whatever a callback
  // releases, and is left in the state `abandoned` unless the task sets another.
  HRESULT RunTask(EngineState running, EngineState abandoned, bool (ZJunkSweepEngine::*task)());

  // catalogue.cpp
  bool IsCategoryOffered(uint32_t category_id) const;
  void LoadCategories();
  void LoadCategoryItems();
  const CategoryRecord* FindCategory(uint32_t category_id) const;

  // scan_road.cpp
  uint32_t CountSelectedItems() const;
  std::span<const uint32_t> GetSelectedItems(uint32_t category_id) const;
  bool RunScan();
  void ScanCategory(uint32_t category_id, ScanRun& run);
  TrashTally ScanItem(uint32_t category_id, const SoftItemInfo& item, ScanRun& run);
  bool ShouldContinue() override { return host_.ShouldContinue(); }
  void OnFoundTrash(const IZSubItemResult& entry) override;
  void OnNotify(uint32_t item_id, uint32_t rule_id, uint32_t sub_id, uint32_t first_value,
                uint32_t second_value) override;
  LinkOwners& GetLinkOwners() override { return link_owners_; }

  // clean_road.cpp
  bool RunClean();
  // The results of rule-driven items, in the order of the clean, and those of the others.
  std::vector<IZSoftItemResult*> GetCleanedResults() const;
  std::vector<IZSoftItemResult*> GetOtherResults(std::span<IZSoftItemResult* const> cleaned) const;
  uint32_t ComputeCleanTotal() const;
  void CleanCategory(size_t group_index);
  TrashTally CleanItem(uint32_t category_id, CleanChoice choice);
  void CollectSkippedItems();
  void OnSubItemCleaned(const IZSubItemResult& entry, bool cleaned) override;

  RefCount references_;
  EngineState state_ = EngineState::kIdle;
  HostChannel host_;
  bool include_registry_category_ = false;
  bool use_disk_cache_ = true;

  ZTrashConfigureManager configure_manager_;
  // Held only after the rule database has loaded: an engine that never read the day's lists would
  // save empty ones over them.
  DailyListsHold daily_lists_;
  ZJunkSweepFalseAlarmKiller filter_;
  ZDiskEnumCacheScanner cache_scanner_{configure_manager_, filter_};
  ScanController controller_{configure_manager_, filter_, *this};
  std::vector<CategoryRecord> categories_;

  // By category, each in the order of selection.
  std::map<uint32_t, std::vector<uint32_t>> scan_selection_;
  ExtensionStats extension_stats_;
  std::vector<ItemDetailRow> detail_rows_;
  // Of the last scan: all it found, what of that does not count as remaining, and what was cleaned.
  uint64_t found_bytes_ = 0;
  uint64_t excluded_bytes_ = 0;
  uint64_t cleaned_bytes_ = 0;
  // Of the scan that runs or ran last.
  LinkOwners link_owners_;

  // A callback may add to it during a clean, so that walks it by index.
  std::vector<CleanGroup> clean_selection_;
  uint32_t entries_to_clean_ = 0;
  uint32_t entries_processed_ = 0;
  TrashTally last_clean_;
  // The found bytes by item id.
  std::map<uint32_t, uint64_t> skipped_items_;
};

}  // namespace zjunksweep

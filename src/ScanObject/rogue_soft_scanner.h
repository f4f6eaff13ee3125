#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>

#include "ConfigParser/rogue_soft_list.h"
#include "ScanObject/system_fixer_client.h"
#include "zjunksweep/built_in_ids.h"

namespace zjunksweep {

// A rogue program that the system-fixer module found.
struct RogueRecord {
  // Its position among the records of its item.
  uint32_t index = 0;
  std::wstring soft_name;
  std::wstring process_names;
  // Normalised. Nothing when what was reported cannot be one program's own folder.
  std::optional<std::wstring> folder;
  int32_t soft_type = ZRogueSoftList::kUnknownType;
  ZSysDoctScanResultItem entry;
};

// Finds and fixes rogue software through the system-fixer module. Every `item_id` here must be that
// of a rogue-software item. Records add up, and stay where they are, until `Reset`.
class ZRogueSoftScanner final : public SystemFixerClient {
 public:
  static ZRogueSoftScanner& Instance();

  void Init();
  void Uninit();
  void Reset();

  // The first two items share one task, which runs once between resets and not at all while the
  // scan flag is set.
  void ScanForItem(uint32_t item_id);

  const std::deque<RogueRecord>& GetRecords(uint32_t item_id) const;
  // Null when no record has this index.
  const RogueRecord* GetRogueSoftInfo(uint32_t item_id, uint32_t index) const;
  // Empty until the module is loaded.
  const ZRogueSoftList& list() const { return list_; }

  // Ends and removes the item's programs, but for those with an excluded index. False when there is
  // one to remove and the task could not start or was stopped.
  bool RunFix(uint32_t item_id, const std::set<uint32_t>& excluded_indexes);

  HRESULT ZJS_CALL OnItem(const ZSysDoctScanResultItem* entry) override;

 private:
  void Collect(const ZSysDoctScanResultItem& entry) override;
  bool IsCompletion(std::wstring_view event_name) const override;

  bool shared_task_done_ = false;
  // By item, which is also by the module's type: type 1 belongs to the first item.
  std::array<std::deque<RogueRecord>, kLastRogueSoftItem - kFirstRogueSoftItem + 1> records_;
  ZRogueSoftList list_;
};

}  // namespace zjunksweep

// The junk scan engine: lists a catalogue of junk, scans what the host selects and cleans it.
#pragma once

#include "zjunksweep/abi.h"
#include "zjunksweep/built_in_ids.h"
#include "zjunksweep/engine_messages.h"

namespace zjunksweep {

// A scan or clean is running.
inline constexpr HRESULT kEngineBusy = static_cast<HRESULT>(0x80C00001);
// A required pointer is null, an index is out of range, or the catalogue is not loaded.
inline constexpr HRESULT kEngineBadArgument = static_cast<HRESULT>(0x80C00002);
// The rule database could not be loaded.
inline constexpr HRESULT kEngineConfigFailed = static_cast<HRESULT>(0x80C00003);
// From `Scan` and `Clean`: the false-alarm filter is there but could not be read, and no earlier
// one is in use, so every item was left out as if the filter withdrew it.
inline constexpr HRESULT kEngineFilterUnreadable = static_cast<HRESULT>(0x80C00004);

enum class EngineState : uint32_t {
  kIdle = 0,
  kScanning = 1,
  kScanned = 2,  // also after a cancelled scan
  kCleaning = 3,
  kCleaned = 4,  // also after a cancelled clean
};

// What a clean does with an item while one of the item's programs runs. Any other value skips it.
// An item that the rule database marks "autokill" has its programs ended under every value. A
// program counts as running whoever runs it, but only those of the host's own user in the host's
// own session are ended: never a service's, another user's, or one whose owner cannot be read.
enum class RunningProgramPolicy : uint32_t {
  kSkip = 0,
  kCloseFirst = 1,
  kCleanAnyway = 2,
};

enum class EntryKind : uint32_t {
  kFile = 1,
  kRegistryItem = 2,
  kFolder = 3,
  kRecycleBinEntry = 4,
  kRogueSoftEntry = 5,
};

// Implemented by the host and called on the thread that called `Scan` or `Clean`. It may call the
// engine, which holds a reference of its own until the scan or clean has ended.
class IZTrashEngineCallback {
 public:
  virtual void ZJS_CALL OnScanMessage(const TrashEngineMessage* message, uint32_t reserved) = 0;
  virtual void ZJS_CALL OnCleanMessage(const TrashEngineMessage* message, uint32_t reserved) = 0;
  virtual void ZJS_CALL OnProgress(uint32_t percent) = 0;
  // Asked for every entry, so it should be quick. Only the low byte is read; nonzero cancels.
  virtual uint8_t ZJS_CALL IsCancelled() = 0;

 protected:
  ~IZTrashEngineCallback() = default;
};

// Call order: `SetCallback`, `Initialize`, `RefreshInstallState`, the catalogue, `AddScanItem` or
// `AddScanCategory`, `Scan`, `SelectCleanItem`, `Clean`, `Uninitialize`, `Release`. `Reset` starts
// over between scans.
//
// Use the engine from one thread at a time; only `Stop`, `AddRef` and `Release` may come from
// another. A pointer is required unless it is marked optional, and a null one gives
// `kEngineBadArgument` unless the slot says otherwise. Texts stay the engine's own and are valid
// until `Reset` or `Uninitialize` unless the slot says otherwise.
class IZJunkSweepEngine {
 public:
  static constexpr GUID kId = {
      0x236F4609, 0x469C, 0x473A, {0xAF, 0xAD, 0x5D, 0x75, 0x8B, 0xD5, 0xCE, 0x1B}};

  // 0. Loads the rule database and starts the download of the false-alarm filter. May be called
  // again after `kEngineConfigFailed`.
  virtual HRESULT ZJS_CALL Initialize() = 0;
  // 1. Frees the results, saves the day's failures and ends the download. `kEngineBusy` while a
  // scan or clean runs.
  virtual HRESULT ZJS_CALL Uninitialize() = 0;
  // 2. Forgets results, selections and the loaded categories. `kEngineBusy` while a scan or clean
  // runs.
  virtual HRESULT ZJS_CALL Reset() = 0;
  // 3.
  virtual HRESULT ZJS_CALL GetState(EngineState* state) = 0;
  // 4. Ends the scan or clean at its next check, and every later one until `Reset`. While a
  // callback is set, each check takes the answer of `IsCancelled` instead, so cancel there. Only
  // this ends the wait for a script or for a rogue-software task.
  virtual HRESULT ZJS_CALL Stop() = 0;

  // 5. Loads the categories when they are not loaded.
  virtual HRESULT ZJS_CALL GetCategoryCount(uint32_t* count) = 0;
  // 6. `name` is optional.
  virtual HRESULT ZJS_CALL GetCategory(uint32_t index, uint32_t* category_id,
                                       const wchar_t** name) = 0;
  // 7. Loads the items when the category has none, which ends the life of the item texts handed out
  // before. An item is present when its program is installed or left residue. `absent_count` is
  // optional. An unknown category gives S_OK and writes nothing, here and in the next two slots.
  virtual HRESULT ZJS_CALL GetCategoryItemCounts(uint32_t category_id, uint32_t* present_count,
                                                 uint32_t* absent_count) = 0;
  // 8. A present item. The last three pointers are optional.
  virtual HRESULT ZJS_CALL GetCategoryItem(uint32_t category_id, uint32_t index, uint32_t* item_id,
                                           uint32_t* selected_by_default, const wchar_t** name,
                                           const wchar_t** text) = 0;
  // 9. `name` is optional.
  virtual HRESULT ZJS_CALL GetCategoryAbsentItem(uint32_t category_id, uint32_t index,
                                                 uint32_t* item_id, const wchar_t** name) = 0;

  // 10. `kEngineBusy` while a scan or clean runs, as for `Scan`, `Clean` and `AddScanCategory`.
  virtual HRESULT ZJS_CALL AddScanItem(uint32_t item_id) = 0;
  // 11. Scans the selection on the calling thread. E_FAIL when there is no catalogue. An item that
  // is left out, as for the false-alarm filter, keeps the result of an earlier scan, if any.
  // `kEngineFilterUnreadable` when the filter left out every item.
  virtual HRESULT ZJS_CALL Scan() = 0;
  // 12. E_FAIL when the item has no result, as for every query about an item's result. A file or
  // folder is one entry of an item however many of its rules name it. Each item that found it lists
  // and counts it, but the totals of categories, scans and cleans count it once.
  virtual HRESULT ZJS_CALL GetItemTrashSize(uint32_t item_id, uint64_t* bytes) = 0;
  // 13. What several of its items found counts once.
  virtual HRESULT ZJS_CALL GetCategoryTrashSize(uint32_t category_id, uint64_t* bytes) = 0;
  // 14. Makes the item's entries the rows of `GetItemDetail`.
  virtual HRESULT ZJS_CALL QueryItemDetails(uint32_t item_id, uint32_t* count) = 0;
  // 15. Every pointer is optional. `path` is valid until the next `QueryItemDetails`.
  virtual HRESULT ZJS_CALL GetItemDetail(uint32_t index, EntryKind* kind, uint64_t* bytes,
                                         FILETIME* created, const wchar_t** path) = 0;

  // 16. The items of the last clean whose programs still ran at its end.
  virtual HRESULT ZJS_CALL GetSkippedItemCount(uint32_t* count) = 0;
  // 17. In ascending order of id. `bytes` is optional.
  virtual HRESULT ZJS_CALL GetSkippedItem(uint32_t index, uint32_t* item_id, uint64_t* bytes) = 0;
  // 18. Selects an item for the next `Clean`. Selected twice, it keeps its first policy.
  virtual HRESULT ZJS_CALL SelectCleanItem(uint32_t item_id, RunningProgramPolicy policy) = 0;
  // 19. Leaves the found file or folder with this path OUT of every clean until the item is scanned
  // again, and so do the other items that found it; calls add up. E_FAIL when the item has no such
  // entry. It succeeds but has NO effect for registry items, what lies in the recycle bin and the
  // files of rogue software.
  virtual HRESULT ZJS_CALL SelectSubItemByPath(uint32_t item_id, const wchar_t* path) = 0;
  // 20. Cleans the selection on the calling thread and empties it. Entries that fail are told
  // through the callback; the result is still S_OK. The false-alarm filter is read again first, and
  // the items and sub-items that it has withdrawn since the scan are left alone; all of them, with
  // `kEngineFilterUnreadable`, when it is there and none could be read.
  virtual HRESULT ZJS_CALL Clean() = 0;
  // 21. What the last clean removed; a file that several items found is cleaned and counted once,
  // by the first of them. Both pointers are optional. For rogue software, a file counts
  // once it is gone after the fix, and a program once nothing that the scan listed of it is left.
  // For the recycle bin, an object that the scan listed counts once it has left the bin in the
  // clean, and a file that the bin's own rules found counts as one more.
  virtual void ZJS_CALL GetCleanResult(uint32_t* count, uint64_t* bytes) = 0;

  // 22. The host keeps `callback` alive while the engine may call it. Null means none.
  virtual void ZJS_CALL SetCallback(IZTrashEngineCallback* callback) = 0;
  // 23.
  virtual ULONG ZJS_CALL AddRef() = 0;
  // 24. Destroys the engine at 0.
  virtual ULONG ZJS_CALL Release() = 0;

  // 25. E_FAIL for an unknown id, as for the other queries of names and sub-items.
  virtual HRESULT ZJS_CALL GetSubItemName(uint32_t item_id, uint32_t sub_id,
                                          const wchar_t** name) = 0;
  // 26.
  virtual HRESULT ZJS_CALL GetItemName(uint32_t item_id, const wchar_t** name) = 0;
  // 27. Leaves a scanned item's entries with this rule id out of its next clean; for the recycle
  // bin and for rogue software, out of every clean until it is scanned again.
  virtual HRESULT ZJS_CALL ExcludeSubItem(uint32_t item_id, uint32_t sub_id) = 0;
  // 28. Copies the rule database's version WITHOUT a terminator, so pass a zeroed buffer that is
  // large enough for it. E_FAIL for a null buffer.
  virtual HRESULT ZJS_CALL GetDatabaseVersion(wchar_t* buffer) = 0;
  // 29.
  virtual HRESULT ZJS_CALL GetSubItemCount(uint32_t item_id, uint32_t* count) = 0;
  // 30.
  virtual HRESULT ZJS_CALL GetSubItem(uint32_t item_id, uint32_t index, uint32_t* sub_id,
                                      const wchar_t** name) = 0;
  // 31. FALSE for an item that was not scanned, and for one marked "autokill".
  virtual BOOL ZJS_CALL IsItemProgramRunning(uint32_t item_id) = 0;
  // 32. The version of this interface: 2.
  virtual uint32_t ZJS_CALL GetVersion() = 0;
  // 33. Detects which programs are installed. Until then every item is absent; categories that are
  // already loaded keep their old answer until `Reset`.
  virtual HRESULT ZJS_CALL RefreshInstallState() = 0;

  // 34. A program that the scan of a rogue-software item found; `index` is the rule id of its
  // messages. E_INVALIDARG for any other item, E_FAIL for an unknown index.
  virtual HRESULT ZJS_CALL GetRogueSoftInfo(uint32_t item_id, uint32_t index, const wchar_t** name,
                                            const wchar_t** processes, uint32_t reserved) = 0;
  // 35. The types are known once rogue software was scanned. E_FAIL for a null pointer.
  virtual HRESULT ZJS_CALL GetRogueTypeCount(uint32_t* count) = 0;
  // 36. E_FAIL for a null pointer or an index out of range.
  virtual HRESULT ZJS_CALL GetRogueType(uint32_t index, const wchar_t** description,
                                        uint32_t* type_id) = 0;

  // 37. Layers mode: rules walk with their second depths, lists and limits, and the scan is
  // reported. Holds for the whole process; off at first.
  virtual HRESULT ZJS_CALL EnableLayersReport(uint32_t on) = 0;
  // 38. Whether `kRegistryCategory` is listed and scanned; off at first.
  virtual HRESULT ZJS_CALL SetIncludeRegistryCategory(uint32_t on) = 0;
  // 39. Whether scans take files from the disk-enumeration cache; on at first. An engine matches
  // the cache once, at the end of a scan's second category, and only items scanned after that get
  // such files.
  virtual HRESULT ZJS_CALL SetUseDiskCache(uint32_t on) = 0;
  // 40. 1 when the item's program is not installed but left something behind.
  virtual HRESULT ZJS_CALL GetItemResidueFlag(uint32_t item_id, uint32_t* residue) = 0;
  // 41. The scan flag: scans leave out running programs, rules of level 1, scripts and the search
  // for the first two rogue-software items, and stubborn files are not handed over. Holds for the
  // whole process; off at first.
  virtual HRESULT ZJS_CALL SetCountExcludedSizes(uint32_t on) = 0;
  // 42. What the last scan found, less what was cleaned since and, unless the scan flag was set,
  // less what the built-in items found. S_FALSE for a null pointer.
  virtual HRESULT ZJS_CALL GetRemainingTrashSize(uint64_t* bytes) = 0;
  // 43. What the last `Release` calls. Not for hosts.
  virtual void ZJS_CALL Destroy() = 0;
  // 44. Selects the category's present items, which `GetCategoryItemCounts` must have loaded, in
  // place of its earlier selection.
  virtual HRESULT ZJS_CALL AddScanCategory(uint32_t category_id) = 0;
  // 45.
  virtual HRESULT ZJS_CALL IsItemProgramRunningEx(uint32_t item_id, uint32_t* running) = 0;
  // 46. Does nothing.
  virtual HRESULT ZJS_CALL Reserved46(uint32_t, uint32_t) = 0;

 protected:
  ~IZJunkSweepEngine() = default;
};

}  // namespace zjunksweep

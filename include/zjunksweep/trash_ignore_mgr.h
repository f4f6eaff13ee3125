// The user's ignore list. The engine does not consult it: the host does, when it selects items.
#pragma once

#include "zjunksweep/abi.h"

namespace zjunksweep {

enum class IgnoreResult : uint32_t {
  kDone = 0,
  kOutOfMemory = 1,
  kAlreadyPresent = 2,
  kNotFound = 3,
  // The file is there but could not be read: another program held it for more than two seconds,
  // or it is damaged or holds no ignore list. From `Init`, the answers are then not the user's
  // list; from `Uninit`, which then saves nothing over it, the file was so at the last `Init`.
  kNotRead = 4,
  // From `Uninit`: the file could not be read again or replaced. Another program held it for more
  // than two seconds, another host's save of it took more than ten, the disk was full, or the
  // folder is read-only.
  kNotWritten = 5,
};

// The sub id of a record that ignores a whole item.
inline constexpr int32_t kWholeItem = -1;

// Call order: `Init`, any queries and changes, `Uninit`, `Release`. Use it from one thread at a
// time; only `AddRef` and `Release` may come from another.
//
// A record matches when its sub id is equal and `sub_name` is null or equal without regard to case.
// A slot without a result writes nothing for a null pointer, an unknown id or an index out of
// range.
class IZTrashIgnoreMgr {
 public:
  static constexpr GUID kId = {
      0x4149878D, 0xD2D3, 0x4A68, {0xA4, 0x3A, 0xE5, 0x7D, 0x1D, 0xB5, 0x32, 0x33}};

  // 0. Reads a file in the data folder. Null means "trashign.dat". The records that were added or
  // removed since the last read stay added or removed on top of what the file holds now. After
  // `kNotRead` the records are only those changes; `Init` may be called again.
  virtual IgnoreResult ZJS_CALL Init(const wchar_t* file_name) = 0;
  // 1. Drops all records and lets go of the file. Saving here is the only way by which changes
  // reach the file; before `Init` there is no file. A save writes the records that were added and
  // removes those that were removed since `Init`, and keeps what others saved meanwhile: the file
  // holds each record once. Without changes it writes nothing. When it fails, the result says why,
  // the file is as it was, and the records stay for another `Uninit` or `Init`.
  virtual IgnoreResult ZJS_CALL Uninit(BOOL save) = 0;
  // 2. Drops all records without saving.
  virtual IgnoreResult ZJS_CALL Clear() = 0;
  // 3.
  virtual ULONG ZJS_CALL AddRef() = 0;
  // 4. Destroys the object at 0.
  virtual ULONG ZJS_CALL Release() = 0;

  // 5. Ignores a whole item; `drop_parts` removes its other records first.
  virtual IgnoreResult ZJS_CALL IgnoreItem(uint32_t item_id, BOOL drop_parts) = 0;
  // 6.
  virtual IgnoreResult ZJS_CALL UnignoreItem(uint32_t item_id) = 0;
  // 7.
  virtual BOOL ZJS_CALL IsItemIgnored(uint32_t item_id) = 0;
  // 8. Takes the snapshot of wholly ignored items that the next slot reads.
  virtual void ZJS_CALL GetIgnoredItemCount(uint32_t* count) = 0;
  // 9.
  virtual void ZJS_CALL GetIgnoredItem(uint32_t index, uint32_t* item_id) = 0;

  // 10. Both texts are optional and are copied. `kAlreadyPresent` also when the whole item is
  // ignored.
  virtual IgnoreResult ZJS_CALL AddIgnore(uint32_t item_id, int32_t sub_id, const wchar_t* sub_name,
                                          const wchar_t* icon_path) = 0;
  // 11. Removes the first record that matches.
  virtual IgnoreResult ZJS_CALL RemoveIgnore(uint32_t item_id, int32_t sub_id,
                                             const wchar_t* sub_name) = 0;
  // 12. TRUE when a record matches or the whole item is ignored.
  virtual BOOL ZJS_CALL IsIgnored(uint32_t item_id, int32_t sub_id, const wchar_t* sub_name) = 0;
  // 13.
  virtual IgnoreResult ZJS_CALL RemoveAllIgnore(uint32_t item_id) = 0;
  // 14. TRUE only when a record matches.
  virtual BOOL ZJS_CALL IsIgnoredExact(uint32_t item_id, int32_t sub_id,
                                       const wchar_t* sub_name) = 0;

  // 15. Takes the snapshot of partly ignored items that the next three slots read.
  virtual void ZJS_CALL GetPartIgnoredCount(uint32_t* count) = 0;
  // 16.
  virtual void ZJS_CALL GetPartIgnoredItem(uint32_t index, uint32_t* item_id) = 0;
  // 17.
  virtual void ZJS_CALL GetSubIgnoredCount(uint32_t item_id, uint32_t* count) = 0;
  // 18. The texts are optional, and valid until the snapshot is taken again or cleared.
  virtual void ZJS_CALL GetSubIgnoredItem(uint32_t item_id, uint32_t index, int32_t* sub_id,
                                          const wchar_t** sub_name, const wchar_t** icon_path) = 0;
  // 19. Empties both snapshots.
  virtual void ZJS_CALL ClearCaches() = 0;

 protected:
  ~IZTrashIgnoreMgr() = default;
};

}  // namespace zjunksweep

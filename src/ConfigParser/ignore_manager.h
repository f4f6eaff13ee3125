#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ConfigParser/ignore_file.h"
#include "core/platform/dll_edge.h"
#include "zjunksweep/trash_ignore_mgr.h"

namespace zjunksweep {

class ZSoftTrashIgnoreMgr final : public IZTrashIgnoreMgr {
 public:
  IgnoreResult ZJS_CALL Init(const wchar_t* file_name) override;
  IgnoreResult ZJS_CALL Uninit(BOOL save) override;
  IgnoreResult ZJS_CALL Clear() override;
  ULONG ZJS_CALL AddRef() override { return references_.Increment(); }
  ULONG ZJS_CALL Release() override { return references_.Release(this); }

  IgnoreResult ZJS_CALL IgnoreItem(uint32_t item_id, BOOL drop_parts) override;
  IgnoreResult ZJS_CALL UnignoreItem(uint32_t item_id) override;
  BOOL ZJS_CALL IsItemIgnored(uint32_t item_id) override;
  void ZJS_CALL GetIgnoredItemCount(uint32_t* count) override;
  void ZJS_CALL GetIgnoredItem(uint32_t index, uint32_t* item_id) override;

  IgnoreResult ZJS_CALL AddIgnore(uint32_t item_id, int32_t sub_id, const wchar_t* sub_name,
                                  const wchar_t* icon_path) override;
  IgnoreResult ZJS_CALL RemoveIgnore(uint32_t item_id, int32_t sub_id,
                                     const wchar_t* sub_name) override;
  BOOL ZJS_CALL IsIgnored(uint32_t item_id, int32_t sub_id, const wchar_t* sub_name) override;
  IgnoreResult ZJS_CALL RemoveAllIgnore(uint32_t item_id) override;
  BOOL ZJS_CALL IsIgnoredExact(uint32_t item_id, int32_t sub_id, const wchar_t* sub_name) override;

  void ZJS_CALL GetPartIgnoredCount(uint32_t* count) override;
  void ZJS_CALL GetPartIgnoredItem(uint32_t index, uint32_t* item_id) override;
  void ZJS_CALL GetSubIgnoredCount(uint32_t item_id, uint32_t* count) override;
  void ZJS_CALL GetSubIgnoredItem(uint32_t item_id, uint32_t index, int32_t* sub_id,
                                  const wchar_t** sub_name, const wchar_t** icon_path) override;
  void ZJS_CALL ClearCaches() override;

 private:
  IgnoreResult Load(std::wstring path);
  IgnoreResult Save() const;
  // The first record that matches, or the end.
  IgnoreRecords::iterator Find(uint32_t item_id, int32_t sub_id, const wchar_t* sub_name);

  RefCount references_;
  // Empty until `Init` and after `Uninit`.
  std::wstring path_;
  // Whether the last `Init` read the file. A list is never saved over one that it has not seen.
  bool is_read_ = false;
  // What the file held when it was last read, against which the records' changes are told: what
  // is in `records_` and not here was added, what is here and not there was removed.
  IgnoreRecords base_;
  IgnoreRecords records_;

  std::vector<uint32_t> whole_cache_;
  std::vector<uint32_t> partial_cache_;
  std::map<uint32_t, std::vector<IgnoreRecord>> sub_record_cache_;
};

}  // namespace zjunksweep

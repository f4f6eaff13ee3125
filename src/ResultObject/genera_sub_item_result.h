#pragma once

#include "ResultObject/sub_item_result.h"

namespace zjunksweep {

// A file or a folder.
class ZGeneraSubItemResult final : public ZTrashSubItemResultBase {
 public:
  using ZTrashSubItemResultBase::ZTrashSubItemResultBase;

  bool Clean(CleanContext& context) override;

 private:
  bool CleanFolder(const FolderHold& hold) const;
  // Of the rule's limits, against the time of the clean.
  RemovalCheck LimitCheck() const;
  bool CleanFile(const FolderHold& hold) const;
  // The error that stands afterwards: ERROR_SUCCESS only when the helper has the file.
  DWORD TrySpecialOperation(DWORD delete_error) const;
};

}  // namespace zjunksweep

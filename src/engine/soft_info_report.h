// The usage report of one scanned item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ConfigParser/configure_manager.h"
#include "core/files/trash_tally.h"
#include "core/text/letter_case.h"

namespace zjunksweep {

// What was found since the last report, by extension and in the order of first appearance.
class ExtensionStats {
 public:
  void Add(std::wstring_view path, uint64_t bytes);
  // Such as "tmp:3;12|other:1;4", with the sizes in KB.
  std::wstring Format() const;

 private:
  struct ExtensionStat {
    std::wstring extension;
    TrashTally found;
  };

  std::vector<ExtensionStat> stats_;
  std::unordered_map<std::wstring, size_t, HashNoCase, EqualNoCase> positions_;
};

// Sends and empties the statistics, unless the item has no bytes.
void ReportSoftInfo(int64_t scan_id, const SoftItemInfo& item, const TrashTally& found,
                    ExtensionStats& extensions);

}  // namespace zjunksweep

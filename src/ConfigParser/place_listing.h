// The last stage in the expansion of a path: the parts that stand for what is in a folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ConfigParser/expansion_budget.h"

namespace zjunksweep {

// Serves one record of the database and all its copies, which share one budget.
class PlaceListing {
 public:
  // A path for each match of up to two <pattern> segments and, behind them, for each folder in the
  // place of %enum%. A path that nothing matches stays as it is.
  std::vector<std::wstring> ExpandRulePath(const std::wstring& path);
  // The same with one pattern segment. Folder links count, since nothing is deleted behind them.
  std::vector<std::wstring> ExpandInstallPath(const std::wstring& path);

 private:
  std::vector<std::wstring> ExpandPatternPathWithAppToken(const std::wstring& path);
  std::vector<std::wstring> ExpandPatternPath(const std::wstring& path);
  void ExpandPatternLevel(const std::wstring& path, int levels_left,
                          std::vector<std::wstring>& results);
  std::vector<std::wstring> ExpandInstallPattern(const std::wstring& path);
  std::vector<std::wstring> ExpandEnumParts(const std::wstring& path,
                                            std::vector<std::wstring> matches);

  ExpansionBudget budget_ = ExpansionBudget::ForListings();
};

// The path under which an expanded text may be used: a drive letter with its colon is that drive's
// root. Empty for any other text that is not absolute, which names nothing.
std::wstring ToAbsolutePath(std::wstring_view text);

}  // namespace zjunksweep

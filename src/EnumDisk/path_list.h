#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/files/folder_listing.h"
#include "core/text/letter_case.h"

namespace zjunksweep {

// Whether an entry that a variable of the user's begins names only files that the user could
// delete. A list that only keeps files out of the results may name any.
enum class UsersFiles { kJudged, kAny };

// Files that a rule names by their full paths. An entry may hold "%alldisk%" for each fixed drive,
// begin with a variable, and have one segment that is a regular expression between "<" and ">".
// A variable's value of the user's is a place, never a pattern.
class RulePathList {
 public:
  // `links` says whether such a segment stands for folder links too.
  RulePathList(FolderLinks links, UsersFiles users_files)
      : links_(links), users_files_(users_files) {}

  void Add(std::wstring entry) { written_.push_back(std::move(entry)); }
  bool IsWritten() const { return !written_.empty(); }

  // Only the first call looks at the machine. `drives` are of the form "C:".
  void ExpandEnumRulePaths(std::span<const std::wstring> drives);
  // Whether an expanded entry is this very file, however either is spelt.
  bool Contains(std::wstring_view path) const;

 private:
  using PathSet = std::unordered_set<std::wstring, HashNoCase, EqualNoCase>;

  std::vector<std::wstring> ExpandEntry(const std::wstring& entry) const;

  FolderLinks links_;
  UsersFiles users_files_;
  std::vector<std::wstring> written_;
  std::optional<PathSet> expanded_;
};

}  // namespace zjunksweep

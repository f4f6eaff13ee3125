// Replacing the %name% tokens in rule paths, current versions, install entries and the file names
// of mappings.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ConfigParser/expansion_budget.h"
#include "ConfigParser/mapping_values.h"
#include "core/text/strings.h"

namespace zjunksweep {

struct TokenText {
  std::wstring text;
  // A mapping stood at its end, so another program has had the last word on what it names.
  bool ends_with_mapping = false;
  // A mapping stood anywhere in it.
  bool holds_mapping = false;
  // So did a value that the user whose programs run here could have written.
  bool holds_users_value = false;
};

// Expands the leading variable as `ExpandPathVariable` does. A value that is the user's text is
// then a place, as a mapping's value from the user's hive is.
void ExpandPathVariableOf(TokenText& subject);

// Whether %AllDisk% stands for the fixed drives or is a name like any other.
enum class AllDisk { kPlainName, kFixedDrives };

// Serves one record of the database and all its copies, which share one budget.
class TokenWalk {
 public:
  explicit TokenWalk(const MappingValues& values) : values_(values) {}
  // This one lets no mapping end a text at a shared place, such as a special folder other than the
  // accepted ones or a folder that holds one.
  TokenWalk(const MappingValues& values, const std::vector<std::wstring>& accepted_folders)
      : values_(values), accepted_folders_(&accepted_folders) {}

  // Gives each known token of `subject` its first value, and empties a text that is refused or in
  // which a mapping's token is left, because the mapping has no value or the search passed over it.
  // A value with a ".." element, and a rooted one behind a part of the path, name nothing. The
  // further values make copies, which have not been walked and are returned as a stack: the one
  // that follows `subject` comes last.
  std::vector<TokenText> Expand(TokenText& subject, AllDisk all_disk);

  bool IsProtected(const TokenText& subject) const;
  // The same for an absolute path that expansion has ended at, which is also protected when it is
  // a link to such a folder, and when a mapping led it into another user's profile. This one looks
  // at the disk.
  bool IsProtectedPlace(const TokenText& place) const;

 private:
  enum class Source { kDrives, kMapping, kUsersMapping };

  bool HoldsMappingToken(std::wstring_view text) const;

  void Substitute(TokenText& subject, const PercentToken& token,
                  std::span<const std::wstring> values, Source source,
                  std::vector<TokenText>& copies);

  const MappingValues& values_;
  const std::vector<std::wstring>* accepted_folders_ = nullptr;
  ExpansionBudget budget_ = ExpansionBudget::ForTokens();
};

}  // namespace zjunksweep

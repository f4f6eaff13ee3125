#include "ConfigParser/token_walk.h"

#include <algorithm>
#include <utility>

#include "core/files/drives.h"
#include "core/files/shared_places.h"
#include "core/files/special_folder_table.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

constexpr std::wstring_view kBackslash = L"\\";

}  // namespace

std::vector<TokenText> TokenWalk::Expand(TokenText& subject, AllDisk all_disk) {
  std::vector<TokenText> copies;
  size_t position = 0;
  while (const auto token = FindPercentToken(subject.text, position)) {
    // The search goes on where the token ended before it was replaced. It can pass over a token
    // behind a short value, and rule files may count on that.
    position = subject.text.size() - token->suffix.size();
    if (all_disk == AllDisk::kFixedDrives && EqualsNoCase(token->name, L"AllDisk")) {
      Substitute(subject, *token, GetFixedDriveNames(), false, copies);
    } else {
      Substitute(subject, *token, values_.FindMappingValue(token->name), true, copies);
    }
  }
  return copies;
}

bool TokenWalk::IsProtected(const TokenText& subject) const {
  if (accepted_folders_ == nullptr || !subject.ends_with_mapping) return false;
  const SpecialFolderTable& table = GetSpecialFolderTable();
  if (table.IsSpecialFolderPath(subject.text, *accepted_folders_)) return true;
  // A special folder that the rule accepts is its to sweep, whatever lies inside it.
  return !table.IsSpecialFolderPath(subject.text) && GetSharedPlaces().IsSharedPath(subject.text);
}

bool TokenWalk::IsProtectedPlace(const TokenText& place) const {
  if (IsProtected(place)) return true;
  if (accepted_folders_ == nullptr || !place.ends_with_mapping) return false;
  // A folder under its own name has been judged by the test above, accepted or not.
  return !GetSpecialFolderTable().IsSpecialFolderPath(place.text) &&
         GetSharedPlaces().LeadsToSharedPlace(place.text);
}

void TokenWalk::Substitute(TokenText& subject, const PercentToken& token,
                           std::span<const std::wstring> values, bool is_mapping,
                           std::vector<TokenText>& copies) {
  if (values.empty()) return;
  const std::wstring_view prefix = TrimRight(token.prefix, kBackslash);
  const std::wstring_view suffix = TrimLeft(token.suffix, kBackslash);
  const bool ends_with_mapping = subject.ends_with_mapping || (is_mapping && suffix.empty());
  const auto with_value = [&](const std::wstring& value) {
    const std::wstring joined = Concat(prefix, kBackslash, value, kBackslash, suffix);
    TokenText result{std::wstring(Trim(joined, kBackslash)), ends_with_mapping};
    return budget_.Pay(result.text) && !IsProtected(result) ? result : TokenText();
  };

  TokenText first = with_value(values.front());
  const size_t older_copies = copies.size();
  for (const std::wstring& value : values.subspan(1)) {
    if (budget_.is_spent()) break;
    if (TokenText copy = with_value(value); !copy.text.empty()) copies.push_back(std::move(copy));
  }
  std::ranges::reverse(std::span(copies).subspan(older_copies));
  subject = std::move(first);
}

}  // namespace zjunksweep

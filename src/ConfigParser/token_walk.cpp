#include "ConfigParser/token_walk.h"

#include <algorithm>
#include <utility>

#include "core/files/drives.h"
#include "core/files/path_text.h"
#include "core/files/shared_places.h"
#include "core/files/special_folder_table.h"
#include "core/platform/environment.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

constexpr std::wstring_view kBackslash = L"\\";

// A value is a place that another program wrote, never a part of the rule's own syntax. One that
// stands inside a path stays below the part before it.
std::wstring AsPlace(const std::wstring& value, bool is_mapping, bool is_inside) {
  if (!is_mapping) return value;
  // No Windows path holds these, so such a value names nothing.
  if (value.find_first_of(L"<>\"|") != std::wstring::npos) return L"";
  if (HoldsParentElement(value)) return L"";
  const bool is_rooted = PathRootLength(value) != 0 || (!value.empty() && IsSeparator(value[0]));
  if (is_inside && is_rooted) return L"";
  return MaskPercentSigns(value);
}

}  // namespace

void ExpandPathVariableOf(TokenText& subject) {
  const auto variable = FindLeadingVariable(subject.text);
  if (!variable || !variable->is_users) {
    subject.text = ExpandPathVariable(subject.text);
    return;
  }
  const std::wstring place = AsPlace(variable->value, true, false);
  const bool ends_with_value = TrimLeft(variable->rest, kBackslash).empty();
  subject = place.empty() ? TokenText()
                          : TokenText{AppendPathName(place, variable->rest),
                                      subject.ends_with_mapping || ends_with_value, true, true};
}

std::vector<TokenText> TokenWalk::Expand(TokenText& subject, AllDisk all_disk) {
  std::vector<TokenText> copies;
  size_t position = 0;
  while (const auto token = FindPercentToken(subject.text, position)) {
    // The search goes on where the token ended before it was replaced. It can pass over a token
    // behind a short value, and rule files may count on that.
    position = subject.text.size() - token->suffix.size();
    if (all_disk == AllDisk::kFixedDrives && EqualsNoCase(token->name, L"AllDisk")) {
      Substitute(subject, *token, GetFixedDriveNames(), Source::kDrives, copies);
    } else {
      const Source source =
          values_.IsUsersValue(token->name) ? Source::kUsersMapping : Source::kMapping;
      Substitute(subject, *token, values_.FindMappingValue(token->name), source, copies);
    }
  }
  // What is left of a mapping, one without a value or one that the search passed over, would be
  // taken for a folder's name, which programs that fail to expand a name do make.
  if (HoldsMappingToken(subject.text)) subject = TokenText();
  return copies;
}

bool TokenWalk::HoldsMappingToken(std::wstring_view text) const {
  for (size_t position = 0; const auto token = FindPercentToken(text, position);) {
    if (values_.IsMapping(token->name)) return true;
    position = text.size() - token->suffix.size();
  }
  return false;
}

bool TokenWalk::IsProtected(const TokenText& subject) const {
  if (accepted_folders_ == nullptr || !subject.ends_with_mapping) return false;
  const std::wstring path = UnmaskPercentSigns(subject.text);
  const SpecialFolderTable& table = GetSpecialFolderTable();
  if (table.IsSpecialFolderPath(path, *accepted_folders_)) return true;
  // A special folder that the rule accepts is its to sweep, whatever lies inside it.
  return !table.IsSpecialFolderPath(path) && GetSharedPlaces().IsSharedPath(path);
}

bool TokenWalk::IsProtectedPlace(const TokenText& place) const {
  if (IsProtected(place)) return true;
  if (accepted_folders_ != nullptr && place.holds_mapping &&
      GetSharedPlaces().IsInOtherUsersProfile(place.text)) {
    return true;
  }
  if (accepted_folders_ == nullptr || !place.ends_with_mapping) return false;
  // A folder under its own name has been judged by the test above, accepted or not.
  return !GetSpecialFolderTable().IsSpecialFolderPath(place.text) &&
         GetSharedPlaces().LeadsToSharedPlace(place.text);
}

void TokenWalk::Substitute(TokenText& subject, const PercentToken& token,
                           std::span<const std::wstring> values, Source source,
                           std::vector<TokenText>& copies) {
  if (values.empty()) return;
  const bool is_mapping = source != Source::kDrives;
  const std::wstring_view prefix = TrimRight(token.prefix, kBackslash);
  const std::wstring_view suffix = TrimLeft(token.suffix, kBackslash);
  const bool ends_with_mapping = subject.ends_with_mapping || (is_mapping && suffix.empty());
  const bool holds_mapping = subject.holds_mapping || is_mapping;
  const bool holds_users_value = subject.holds_users_value || source == Source::kUsersMapping;
  const auto with_value = [&](const std::wstring& value) {
    const std::wstring place = AsPlace(value, is_mapping, !prefix.empty());
    if (place.empty()) return TokenText();
    const std::wstring joined = Concat(prefix, kBackslash, place, kBackslash, suffix);
    TokenText result{std::wstring(Trim(joined, kBackslash)), ends_with_mapping, holds_mapping,
                     holds_users_value};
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

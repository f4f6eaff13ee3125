/*
 * Loads the scan rules from a data file that holds XML. Items give the kind, the groups in them
 * the software and sub ids, and the patterns in a group one rule each, made of a name pattern and
 * a filter. Attributes are gathered without regard to case and with their repetitions, either as a
 * joined list or as one last value. Incomplete groups and patterns are passed over, without giving
 * up the rest.
 */
#include "EnumDisk/rule_file.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "core/formats/tq_dat_lib.h"
#include "core/formats/xml.h"
#include "core/platform/host_paths.h"
#include "core/text/encoding.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// An attribute can stand several times in an element, in different case.
std::vector<std::wstring> AttributeValues(const TiXmlElement& element, std::string_view name) {
  std::vector<std::wstring> values;
  for (const TiXmlAttribute* it = element.FirstAttribute(); it != nullptr; it = it->Next()) {
    if (EqualsNoCase(it->NameTStr(), name)) values.push_back(Utf8ToWide(it->Value()));
  }
  return values;
}

// An empty repetition does not hide an earlier value: softid="5" followed by SoftID="" gives 5.
std::wstring LastValue(const TiXmlElement& element, std::string_view name) {
  auto values = AttributeValues(element, name);
  std::erase(values, L"");
  return values.empty() ? std::wstring() : std::move(values.back());
}

// Joins the pieces of all repetitions in their order, so "a; b;;" and then "c" give a, b and c.
std::vector<std::wstring> ListPieces(const TiXmlElement& element, std::string_view name) {
  std::vector<std::wstring> pieces;
  for (const std::wstring& value : AttributeValues(element, name)) {
    for (const std::wstring& piece : SplitTextAtChar(value, L';')) {
      if (!Trim(piece).empty()) pieces.emplace_back(Trim(piece));
    }
  }
  return pieces;
}

std::vector<uint32_t> ParseTypeCodes(const std::vector<std::wstring>& pieces) {
  std::vector<uint32_t> codes;
  codes.reserve(pieces.size());
  for (const std::wstring& piece : pieces) codes.push_back(ParseHex32(piece));
  return codes;
}

// "lower" or "lower;upper". Without a lower limit neither is read.
template <typename Number>
void ParseLimits(std::wstring_view text, Number (*parse)(std::wstring_view), Number& lower,
                 Number& upper) {
  // "10;20" sets both limits, "10" sets the lower and leaves the upper at its default, and ";20"
  // changes neither.
  const auto halves = SplitAtFirst(text, L';');
  if (Trim(halves ? halves->before : text).empty()) return;
  // Gets the whole text, upper half included, so the parser has to stop at the semicolon.
  lower = parse(text);
  if (halves) upper = parse(halves->after);
}

HitFilter ParseHitFilter(const TiXmlElement& pattern) {
  HitFilter filter{
      .filter_names = ListPieces(pattern, "filtername"),
      .include_types = ParseTypeCodes(ListPieces(pattern, "includetype")),
      .filter_types = ParseTypeCodes(ListPieces(pattern, "filtertype")),
  };
  for (std::wstring& path : ListPieces(pattern, "includepath")) {
    filter.include_paths.Add(std::move(path));
  }
  for (std::wstring& path : ListPieces(pattern, "filterpath")) {
    filter.filter_paths.Add(std::move(path));
  }
  ParseLimits(LastValue(pattern, "sizelimit"), ParseUInt64, filter.size_limits.minimum,
              filter.size_limits.maximum);
  ParseLimits(LastValue(pattern, "filetimelimit"), ParseInt32, filter.age.lower, filter.age.upper);
  return filter;
}

std::vector<uint32_t> ParseSubIds(const TiXmlElement& group) {
  std::vector<uint32_t> sub_ids;
  for (const std::wstring& piece : ListPieces(group, "subid")) {
    // Parsed as signed so that negative ids can be told and dropped: "3;-1;7" gives 3 and 7.
    if (const int32_t sub_id = ParseInt32(piece); sub_id >= 0) sub_ids.push_back(sub_id);
  }
  return sub_ids;
}

// Of two rules with one id the first stays.
void ParseGroup(const TiXmlElement& group, RuleKind kind, AccEnumRules& rules) {
  const uint32_t soft_id = ParseUInt32(LastValue(group, "softid"));
  const std::vector<uint32_t> sub_ids = ParseSubIds(group);
  // Every rule carries both ids of its group, so a group that lacks either yields no rules.
  if (soft_id == 0 || sub_ids.empty()) return;
  for (const TiXmlElement& pattern : ChildElements(&group, "pattern")) {
    const std::wstring id = LastValue(pattern, "id");
    std::wstring mode = LastValue(pattern, "mode");
    if (id.empty() || mode.empty()) continue;
    const int32_t style = ParseInt32(LastValue(pattern, "rulestyle"));
    // The key includes the kind, so the same id under two kinds makes two rules.
    rules.try_emplace({kind, ParseUInt32(id)}, soft_id, sub_ids,
                      NamePattern(std::move(mode), style), ParseHitFilter(pattern));
  }
}

}  // namespace

bool IsKnownKind(RuleKind kind) { return std::ranges::count(kRuleKinds, kind) != 0; }

// Nothing means that the file could not be read or parsed. A readable file without usable rules
// gives an empty set instead.
std::optional<AccEnumRules> ReadAccEnumRuleFile() {
  const auto text = TqDatLibLoadText(DataFilePath(L"zaccenum.dat"));
  TiXmlDocument document;
  if (!text || !ParseXmlText(*text, document) || document.RootElement() == nullptr)
    return std::nullopt;

  AccEnumRules rules;
  for (const TiXmlElement& item : ChildElements(document.RootElement(), "item")) {
    // An item without a type ends the file.
    if (FindAttribute(item, "type") == nullptr) break;
    const auto kind = static_cast<RuleKind>(AttributeInt(item, "type"));
    // The number comes straight from the file, so it may be no kind at all. Such an item is
    // skipped and the next one is still read.
    if (!IsKnownKind(kind)) continue;
    for (const TiXmlElement& group : ChildElements(&item, "Group")) ParseGroup(group, kind, rules);
  }
  return rules;
}

}  // namespace zjunksweep

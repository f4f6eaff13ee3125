/*
 * Reads and writes the ignore list as XML, one `item` element for each record. Reading tells a
 * missing file, which is an empty list, from one that is unusable, which gives nothing. Both
 * directions must agree on the attribute names and on what an absent attribute means.
 */
#include "ConfigParser/ignore_file.h"

#include <algorithm>
#include <utility>

#include "core/formats/xml.h"
#include "core/platform/clock.h"
#include "core/text/encoding.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "zjunksweep/trash_ignore_mgr.h"

namespace zjunksweep {
namespace {

// A list is a document of one element "items", as a save writes it. The day's lists, for one, have
// a second.
const TiXmlElement* FindListElement(const TiXmlDocument& document) {
  const TiXmlElement* items = document.RootElement();
  if (items == nullptr || items->ValueStr() != "items" || items->NextSiblingElement() != nullptr)
    return nullptr;
  return items;
}

bool IsSameRecord(const IgnoreRecords::value_type& one, const IgnoreRecords::value_type& other) {
  // The icon path and the time do not count, so records that differ only there are the same.
  return one.first == other.first && one.second.sub_id == other.second.sub_id &&
         EqualsNoCase(one.second.sub_name, other.second.sub_name);
}

}  // namespace

bool HoldsRecord(const IgnoreRecords& records, const IgnoreRecords::value_type& entry) {
  // Only records under the same item id are compared.
  const auto [begin, end] = records.equal_range(entry.first);
  return std::any_of(begin, end, [&](const auto& held) { return IsSameRecord(held, entry); });
}

std::optional<IgnoreRecords> ReadIgnoreFile(const std::wstring& path) {
  IgnoreRecords records;
  TiXmlDocument document;
  const StateFileRead read = LoadStateFile(path, document);
  if (read == StateFileRead::kMissing) return records;
  const TiXmlElement* list = read == StateFileRead::kRead ? FindListElement(document) : nullptr;
  // An empty list here would look to the caller as if the user ignored nothing.
  if (list == nullptr) return std::nullopt;
  for (const TiXmlElement& item : ChildElements(list, "item")) {
    const uint32_t item_id = ParseUInt32(AttributeText(item, "id"));
    // Drops the record, as 0 is not taken for an item id.
    if (item_id == 0) continue;
    const std::wstring sub_id = AttributeText(item, "sub");
    const std::wstring time = AttributeText(item, "timet");
    // The texts are tested for being empty because "0" is a valid sub id: without `sub` the record
    // covers the whole item, with "0" only sub-item 0. A record without a time gets the present
    // one.
    IgnoreRecord record{
        .sub_id = sub_id.empty() ? kWholeItem : ParseInt32(sub_id),
        .sub_name = AttributeText(item, "subname"),
        .icon_path = AttributeText(item, "iconpath"),
        .time = time.empty() ? NowSeconds() : ParseInt32(time),
    };
    IgnoreRecords::value_type entry(item_id, std::move(record));
    // Of equal records the first in the file stays, with its icon and time.
    if (!HoldsRecord(records, entry)) records.insert(std::move(entry));
  }
  return records;
}

bool WriteIgnoreFile(const IgnoreRecords& records, const std::wstring& path) {
  TiXmlDocument document;
  TiXmlElement& items = AddElement(document, "items");
  for (const auto& [item_id, record] : records) {
    TiXmlElement& item = AddElement(items, "item");
    const auto set_unless_empty = [&](const char* name, const std::wstring& text) {
      // An absent text is read back as an empty one, so nothing is lost.
      if (!text.empty()) item.SetAttribute(name, WideToUtf8String(text));
    };
    // Passed as text, because TinyXML's integer overload takes an `int` and would write ids above
    // 2147483647 as negative.
    item.SetAttribute("id", std::to_string(item_id));
    item.SetAttribute("sub", std::to_string(record.sub_id));
    set_unless_empty("subname", record.sub_name);
    set_unless_empty("iconpath", record.icon_path);
    // Narrowed to the 32 bits that `ReadIgnoreFile` parses.
    item.SetAttribute("timet", std::to_string(static_cast<int32_t>(record.time)));
  }
  return SaveXmlContainer(document, path);
}

}  // namespace zjunksweep

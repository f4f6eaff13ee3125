#include "ConfigParser/ignore_file.h"

#include <utility>

#include "core/formats/xml.h"
#include "core/platform/clock.h"
#include "core/text/encoding.h"
#include "core/text/numbers.h"
#include "zjunksweep/trash_ignore_mgr.h"

namespace zjunksweep {

std::optional<IgnoreRecords> ReadIgnoreFile(const std::wstring& path) {
  IgnoreRecords records;
  TiXmlDocument document;
  const StateFileRead read = LoadStateFile(path, document);
  if (read == StateFileRead::kUnreadable) return std::nullopt;
  if (read != StateFileRead::kRead) return records;
  for (const TiXmlElement& item : ChildElements(document.FirstChildElement("items"), "item")) {
    const uint32_t item_id = ParseUInt32(AttributeText(item, "id"));
    if (item_id == 0) continue;
    const std::wstring sub_id = AttributeText(item, "sub");
    const std::wstring time = AttributeText(item, "timet");
    IgnoreRecord record{
        .sub_id = sub_id.empty() ? kWholeItem : ParseInt32(sub_id),
        .sub_name = AttributeText(item, "subname"),
        .icon_path = AttributeText(item, "iconpath"),
        .time = time.empty() ? NowSeconds() : ParseInt32(time),
    };
    records.emplace(item_id, std::move(record));
  }
  return records;
}

bool WriteIgnoreFile(const IgnoreRecords& records, const std::wstring& path) {
  TiXmlDocument document;
  TiXmlElement& items = AddElement(document, "items");
  for (const auto& [item_id, record] : records) {
    TiXmlElement& item = AddElement(items, "item");
    const auto set_unless_empty = [&](const char* name, const std::wstring& text) {
      if (!text.empty()) item.SetAttribute(name, WideToUtf8String(text));
    };
    item.SetAttribute("id", std::to_string(item_id));
    item.SetAttribute("sub", std::to_string(record.sub_id));
    set_unless_empty("subname", record.sub_name);
    set_unless_empty("iconpath", record.icon_path);
    item.SetAttribute("timet", std::to_string(static_cast<int32_t>(record.time)));
  }
  return SaveXmlContainer(document, path);
}

}  // namespace zjunksweep

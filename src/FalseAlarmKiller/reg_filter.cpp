#include "FalseAlarmKiller/reg_filter.h"

#include <optional>

#include "FalseAlarmKiller/counted_section.h"
#include "core/files/path_text.h"
#include "core/formats/json.h"
#include "core/log/log.h"
#include "core/text/encoding.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

constexpr size_t kLongestEntryBytes = 4095;

// A key with all below it or, when it names values, only those.
struct RegFilterEntry {
  std::wstring rootkey;
  std::wstring subkey;
  std::vector<std::wstring> valnames;
};

RegFilterEntry GetBuiltInEntry() {
  return {L"HKLM",
          L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32",
          {L"msacm.hkau1", L"vidc.X264", L"vidc.P264"}};
}

namespace jos_lib {

// A member of the wrong type spoils the entry: taken as missing, it would widen what is filtered.
std::optional<RegFilterEntry> Deserialize(const Json::Value& value) {
  if (!value.isObject() && !value.isNull()) return std::nullopt;
  const Json::Value rootkey = value.get("rootkey", "");
  const Json::Value subkey = value.get("subkey", "");
  const Json::Value valnames = value.get("valnames", Json::arrayValue);
  if (!rootkey.isString() || !subkey.isString() || !valnames.isArray()) return std::nullopt;

  RegFilterEntry entry{Utf8ToWide(rootkey.asString()), Utf8ToWide(subkey.asString())};
  for (const Json::Value& name : valnames) {
    if (!name.isString()) return std::nullopt;
    entry.valnames.push_back(Utf8ToWide(name.asString()));
  }
  return entry;
}

}  // namespace jos_lib

void AddRegFilterEntry(const RegFilterEntry& entry, std::vector<std::wstring>& list) {
  if (entry.rootkey.empty()) return;
  const std::wstring key = Concat(entry.rootkey, L"\\", entry.subkey);
  if (entry.valnames.empty()) list.push_back(ToLowerCopy(key));
  for (const std::wstring& name : entry.valnames)
    list.push_back(ToLowerCopy(AppendPathName(key, name)));
}

// An entry is read up to so many bytes of the thread's code page, in which the text is.
std::wstring CutToLongestEntry(std::wstring_view value) {
  const std::string bytes = WideToAnsi(value, CP_THREAD_ACP);
  if (bytes.size() <= kLongestEntryBytes) return std::wstring(value);
  return AnsiToWide(bytes.substr(0, kLongestEntryBytes), CP_THREAD_ACP);
}

}  // namespace

std::vector<std::wstring> LoadRegFilter(const IniText& text) {
  std::vector<std::wstring> list;
  AddRegFilterEntry(GetBuiltInEntry(), list);

  const CountedSection section = ReadCountedSection(text, L"regfilter");
  if (section.count == 0)
    ZLOG(kWarning) << L"ZJunkSweepFalseAlarmKiller::LoadRegFilter->count in regfilter is 0";
  for (const std::wstring& value : section.values) {
    const std::wstring entry_text = CutToLongestEntry(value);
    if (entry_text.empty()) continue;
    const auto json = ParseJson(WideToUtf8String(entry_text));
    if (const auto entry = json ? jos_lib::Deserialize(*json) : std::nullopt) {
      AddRegFilterEntry(*entry, list);
    } else {
      ZLOG(kWarning)
          << L"ZJunkSweepFalseAlarmKiller::LoadRegFilter->jos_lib::Deserialize fail, json_val: "
          << entry_text;
    }
  }
  return list;
}

}  // namespace zjunksweep

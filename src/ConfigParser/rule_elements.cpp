#include "ConfigParser/rule_elements.h"

#include <algorithm>
#include <string>

#include "core/text/ascii.h"
#include "core/text/encoding.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

using List = std::vector<std::wstring>;

constexpr int32_t kNotGiven = ZJunkSweepRuleItem::kNotGiven;

constexpr struct {
  std::string_view element;
  ZTrashMappingItem::Kind kind;
} kMappingKinds[] = {
    {"iniConfig", ZTrashMappingItem::Kind::kIni},   {"xmlConfig", ZTrashMappingItem::Kind::kXml},
    {"regInfo", ZTrashMappingItem::Kind::kReg},     {"dbConfig", ZTrashMappingItem::Kind::kDb},
    {"jsonConfig", ZTrashMappingItem::Kind::kJson},
};

bool ReadFlag(const TiXmlElement& element, std::string_view attribute) {
  return AttributeText(element, attribute) == L"1";
}

// A ";" at the very end starts no token; any other empty token counts.
std::optional<List> ReadList(const TiXmlElement& element, std::string_view attribute) {
  const char* bytes = FindAttribute(element, attribute);
  if (bytes == nullptr) return std::nullopt;
  // Some rule files have their lists in the ANSI code page.
  std::wstring text = IsValidUtf8(bytes) ? Utf8ToWide(bytes) : AnsiToWide(bytes, CP_THREAD_ACP);
  if (text.ends_with(L';')) text.pop_back();
  List tokens = SplitTextAtChar(text, L';');
  for (std::wstring& token : tokens) token = std::wstring(Trim(token));
  return tokens;
}

bool IsEveryName(const std::wstring& pattern) { return pattern == L"*" || pattern == kEveryName; }

std::optional<List> ReadWildcardList(const TiXmlElement& element, std::string_view attribute) {
  auto patterns = ReadList(element, attribute);
  if (patterns && std::ranges::any_of(*patterns, IsEveryName)) return List{kEveryName};
  return patterns;
}

std::optional<List> ReadFiltrationList(const TiXmlElement& element, std::string_view attribute) {
  auto patterns = ReadList(element, attribute);
  if (patterns) std::erase_if(*patterns, IsEveryName);
  return patterns;
}

bool StartsWithNumber(std::wstring_view text) {
  text = TrimLeft(text);
  if (text.starts_with(L'-') || text.starts_with(L'+')) text.remove_prefix(1);
  return !text.empty() && IsAsciiDigit(text[0]);
}

// `missing` for no text, and kUnreadable for one that is no number: read as 0, it would let
// everything pass.
int32_t ReadLimit(std::wstring_view text, int32_t missing) {
  if (Trim(text).empty()) return missing;
  return StartsWithNumber(text) ? ParseInt32(text) : AgeLimits::kUnreadable;
}

// A window with only its upper end starts at age 0.
std::optional<AgeLimits> ReadAgeLimits(const TiXmlElement& element, std::string_view attribute) {
  const std::wstring text = AttributeText(element, attribute);
  const auto [lower, upper] = SplitAtFirst(text, L';').value_or(TextHalves{text});
  if (Trim(lower).empty() && Trim(upper).empty()) return std::nullopt;
  const AgeLimits limits{ReadLimit(lower, 0), ReadLimit(upper, AgeLimits::kNone)};
  if (limits.upper == AgeLimits::kUnreadable) return AgeLimits{AgeLimits::kUnreadable};
  return limits;
}

ZTrashMappingItem ReadMapping(const TiXmlElement& element, ZTrashMappingItem::Kind kind) {
  return {
      .kind = kind,
      .name = AttributeText(element, "name"),
      .remove_file_spec = AttributeInt(element, "removeFileSpec"),
      .dupenv = ReadList(element, "dupenv").value_or(List()),
      .file_name = AttributeText(element, "fileName"),
      .app_name = AttributeText(element, "appName"),
      .key_name = AttributeText(element, "keyName"),
      .structure = AttributeText(element, "structure"),
      .is_attr = ReadFlag(element, "isAttr"),
      .attribute_name = AttributeText(element, "attributeName"),
      .key_path = AttributeText(element, "keyPath"),
      .val_name = AttributeText(element, "valName"),
      .sql_text = AttributeText(element, "sqltext"),
  };
}

ZTrashInstallItem ReadInstallEntry(const TiXmlElement& element, int32_t group) {
  ZTrashInstallItem entry{.group = group};
  if (EqualsNoCase(element.ValueStr(), "reg")) {
    entry.kind = ZTrashInstallItem::Kind::kReg;
    entry.key_path = AttributeText(element, "keyPath");
    entry.val_name = AttributeText(element, "valName");
  } else if (EqualsNoCase(element.ValueStr(), "cache")) {
    entry.kind = ZTrashInstallItem::Kind::kCache;
    entry.path = AttributeText(element, "path");
    entry.is_file = AttributeInt(element, "isFile") != 0;
    entry.detect_file = AttributeInt(element, "detectFile") != 0;
    entry.wildcard = ReadWildcardList(element, "wildcard").value_or(List());
  }
  return entry;
}

}  // namespace

uint32_t ReadId(const TiXmlElement& element, std::string_view attribute) {
  return static_cast<uint32_t>(AttributeInt(element, attribute));
}

void ReadMappings(const TiXmlElement& parent, std::vector<ZTrashMappingItem>& mappings) {
  for (const TiXmlElement& list : ChildElements(&parent, "mapping")) {
    for (const TiXmlElement& child : ChildElements(&list)) {
      for (const auto& [element, kind] : kMappingKinds) {
        if (EqualsNoCase(child.ValueStr(), element)) mappings.push_back(ReadMapping(child, kind));
      }
    }
  }
}

void ReadInstall(const TiXmlElement& item, const char* list_name,
                 std::vector<ZTrashInstallItem>& entries) {
  int32_t group = 0;
  for (const TiXmlElement& list : ChildElements(&item, list_name)) {
    for (const TiXmlElement& child : ChildElements(&list)) {
      entries.push_back(ReadInstallEntry(child, group));
    }
    ++group;
  }
}

ZTrashDirRule ReadDirRule(const TiXmlElement& dir) {
  ZTrashDirRule rule;
  rule.path = AttributeText(dir, "path");
  rule.acceptenv = ReadList(dir, "acceptenv").value_or(List());
  rule.recursion = ReadFlag(dir, "recursion");
  rule.del_folder = ReadFlag(dir, "delFolder");
  rule.depth = AttributeInt(dir, "depth");
  rule.wildcard = ReadWildcardList(dir, "wildcard").value_or(List());
  rule.filtration = ReadFiltrationList(dir, "filtration").value_or(List());
  rule.name_regular = AttributeText(dir, "nameRegular");
  rule.file_time_limit = ReadAgeLimits(dir, "filetimelimit").value_or(AgeLimits());
  const std::wstring visit_limit = AttributeText(dir, "visittimelimit");
  rule.visit_time_limit = ReadLimit(visit_limit, kNotGiven);

  rule.depth2 = AttributeInt(dir, "depth2", kNotGiven);
  rule.wildcard2 = ReadWildcardList(dir, "wildcard2");
  rule.filtration2 = ReadFiltrationList(dir, "filtration2");
  rule.file_time_limit2 = ReadAgeLimits(dir, "filetimelimit2");

  rule.del_old_ver = ReadFlag(dir, "deloldver");
  rule.current_ver = AttributeText(dir, "currentver");
  return rule;
}

std::optional<ZTrashDirRule> ReadScriptRule(const TiXmlElement& script) {
  const char* uuid = FindAttribute(script, "uuid");
  ZTrashDirRule rule;
  if (uuid != nullptr) rule.uuid = AnsiToWide(uuid, CP_THREAD_ACP);
  if (!rule.is_script()) return std::nullopt;
  // Taken as 0, a limit that is no number would spare no file.
  const std::wstring limit = AttributeText(script, "scfiletimelimit");
  if (StartsWithNumber(limit)) rule.script_file_time_limit = ParseInt32(limit);
  return rule;
}

}  // namespace zjunksweep

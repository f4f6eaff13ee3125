#include "ConfigParser/mapping_resolution.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ConfigParser/foreign_database.h"
#include "ConfigParser/registry_mapping.h"
#include "ConfigParser/token_walk.h"
#include "core/files/file_io.h"
#include "core/files/ini_file.h"
#include "core/files/path_text.h"
#include "core/files/user_access.h"
#include "core/formats/json.h"
#include "core/formats/xml.h"
#include "core/platform/environment.h"
#include "core/registry/root_names.h"
#include "core/text/encoding.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

using Kind = ZTrashMappingItem::Kind;

// Room for a thousand paths. A longer value is taken as damaged.
constexpr size_t kLongestValue = 1 << 17;

// What a mapping makes of one text that it has found.
std::wstring ToValue(const ZTrashMappingItem& mapping, std::wstring_view text) {
  // The system would stop at a zero, and never see what a rule puts behind the value.
  std::wstring value(text.size() <= kLongestValue ? TrimAtNul(text) : L"");
  for (int32_t cuts = 0; cuts < mapping.remove_file_spec; ++cuts) {
    std::wstring parent = GetParentFolder(value);
    if (parent == value) break;
    value = std::move(parent);
  }
  return value;
}

// Every text in square brackets counts, wherever it stands.
std::vector<std::wstring> ListIniSections(const std::wstring& file) {
  // The system reads the whole file again for each section that it is asked about.
  constexpr size_t kMostBytesReread = 1 << 28;
  const std::wstring text = AnsiToWide(ReadWholeFile(file).value_or(""), CP_THREAD_ACP);
  std::vector<std::wstring> sections;
  for (std::wstring_view rest = text; sections.size() * text.size() < kMostBytesReread;) {
    const auto at_open = SplitAtFirst(rest, L'[');
    const auto at_close = at_open ? SplitAtFirst(at_open->after, L']') : std::nullopt;
    if (!at_close) break;
    sections.emplace_back(at_close->before);
    rest = at_close->after;
  }
  return sections;
}

std::wstring ResolveIniMapping(const ZTrashMappingItem& mapping, const std::wstring& file) {
  std::wstring value;
  for (const std::wstring& section :
       mapping.app_name == L"*" ? ListIniSections(file) : std::vector{mapping.app_name}) {
    const std::wstring text = ReadIniText(file, section.c_str(), mapping.key_name.c_str());
    if (!text.empty()) value += ToValue(mapping, text) + L';';
    if (value.size() > kLongestValue) return {};
  }
  return std::wstring(TrimRight(value, L";"));
}

const TiXmlElement* FindChildNoCase(const TiXmlNode* parent, std::wstring_view name) {
  for (const TiXmlElement& child : ChildElements(parent)) {
    if (EqualsNoCase(Utf8ToWide(child.ValueStr()), name)) return &child;
  }
  return nullptr;
}

std::wstring ResolveXmlMapping(const ZTrashMappingItem& mapping, const std::wstring& file) {
  const std::vector<std::wstring> names = SplitTextAtChar(mapping.structure, L'\\');
  TiXmlDocument document;
  // The root itself never gives the value.
  if (names.size() < 2 || !LoadXmlFile(file, document)) return {};
  const TiXmlElement* element = FindChildNoCase(&document, names.front());
  if (element != document.RootElement()) return {};
  for (const auto& name : std::span(names).subspan(1)) element = FindChildNoCase(element, name);
  if (element == nullptr) return {};
  return ToValue(mapping, mapping.is_attr
                              ? AttributeText(*element, WideToUtf8String(mapping.attribute_name))
                              : ElementText(*element));
}

// A name outside ASCII is found in UTF-8 and in the ANSI code page.
const Json::Value* FindMember(const Json::Value* object, std::wstring_view name) {
  if (object == nullptr || !object->isObject()) return nullptr;
  for (const std::string& key : {WideToUtf8String(name), WideToAnsi(name, CP_ACP)}) {
    if (const Json::Value* member = object->find(key.data(), key.data() + key.size()))
      return member;
  }
  return nullptr;
}

std::wstring ResolveJsonMapping(const ZTrashMappingItem& mapping, const std::wstring& file) {
  const auto root = ParseJson(ReadWholeFile(file, FILE_SHARE_READ | FILE_SHARE_WRITE).value_or(""));
  if (!root || mapping.structure.empty()) return {};
  const Json::Value* value = &*root;
  for (const auto& name : SplitTextAtChar(mapping.structure, L'\\'))
    value = FindMember(value, name);
  if (value == nullptr || !value->isString()) return {};
  return ToValue(mapping, Utf8ToWide(value->asString()));
}

std::wstring ResolveDbMapping(const ZTrashMappingItem& mapping, const std::wstring& file) {
  // The rule database doubles the percent signs of a query.
  const std::string query = WideToUtf8String(ReplaceAll(mapping.sql_text, L"%%", L"%"));
  return query.empty() ? L"" : ToValue(mapping, QueryForeignDatabase(file, query));
}

std::wstring ResolveRegMapping(const ZTrashMappingItem& mapping) {
  std::wstring text = ReadRegistryMapping(mapping.key_path, mapping.val_name, ValueTypes::kText);
  // The closing quote of a command line goes when the program's name is cut off.
  if (text.size() > 1 && text.front() == L'"') text.erase(0, 1);
  return ToValue(mapping, text);
}

bool IsBareFileName(std::wstring_view name) {
  return !name.empty() && name.find_first_of(L"\\/:") == std::wstring_view::npos;
}

// What the system reads from the user's hive in place of the file is the user's text.
bool IsIniMappingUsers(const ZTrashMappingItem& mapping, const std::wstring& file) {
  const std::vector<std::wstring> sections =
      mapping.app_name == L"*" ? ListIniSections(file) : std::vector{mapping.app_name};
  return std::ranges::any_of(sections, [&](const std::wstring& section) {
    return IsMappedToUsersHive(file, section, mapping.key_name);
  });
}

// Nothing unless the name comes to exactly one absolute path. The system's INI functions look for a
// bare file name in the Windows folder, and so does an INI mapping.
std::optional<TokenText> ResolveMappingFile(const ZTrashMappingItem& mapping,
                                            const MappingValues& earlier) {
  TokenText file{mapping.file_name};
  ExpandPathVariableOf(file);
  const bool is_single = TokenWalk(earlier).Expand(file, AllDisk::kPlainName).empty();
  if (!is_single) return std::nullopt;
  file.text = UnmaskPercentSigns(file.text);
  if (mapping.kind == Kind::kIni && IsBareFileName(file.text))
    file.text = AppendPathName(GetWindowsFolder(), file.text);
  if (!IsAbsolutePath(file.text)) return std::nullopt;
  return file;
}

// The user's own hives, and the classes that merge the user's into the machine's.
bool IsUsersKeyPath(std::wstring_view key_path) {
  const HKEY root = RegRootFromName(SplitAtFirst(key_path, L'\\').value_or(TextHalves()).before);
  return root == HKEY_CURRENT_USER || root == HKEY_USERS || root == HKEY_CLASSES_ROOT;
}

struct MappingValue {
  std::wstring text;
  bool is_users = false;
};

MappingValue ResolveMapping(const ZTrashMappingItem& mapping, const MappingValues& earlier) {
  const auto from_file = [&](auto resolve) {
    const auto file = ResolveMappingFile(mapping, earlier);
    if (!file) return MappingValue();
    std::wstring text = resolve(mapping, file->text);
    const bool is_users =
        !text.empty() && (file->holds_users_value || MayUserWrite(file->text) ||
                          (mapping.kind == Kind::kIni && IsIniMappingUsers(mapping, file->text)));
    return MappingValue{std::move(text), is_users};
  };
  switch (mapping.kind) {
    case Kind::kIni: return from_file(ResolveIniMapping);
    case Kind::kXml: return from_file(ResolveXmlMapping);
    case Kind::kDb: return from_file(ResolveDbMapping);
    case Kind::kJson: return from_file(ResolveJsonMapping);
    case Kind::kReg: break;
  }
  return {ResolveRegMapping(mapping), IsUsersKeyPath(mapping.key_path)};
}

// Of two mappings that name each other and agree, the later one keeps its value. The values of each
// name are counted, so that the list is not searched again for each of its mappings.
void ClearDuplicateValues(std::span<const ZTrashMappingItem> mappings,
                          std::span<MappingValue> values) {
  if (std::ranges::all_of(mappings, [](const auto& mapping) { return mapping.dupenv.empty(); }))
    return;
  using Counts = std::unordered_map<std::wstring, size_t, HashNoCase, EqualNoCase>;
  std::unordered_map<std::wstring, Counts, HashNoCase, EqualNoCase> counts_by_name;
  for (size_t index = 0; index < mappings.size(); ++index) {
    ++counts_by_name[mappings[index].name][values[index].text];
  }
  for (size_t index = 0; index < mappings.size(); ++index) {
    const std::wstring& own_name = mappings[index].name;
    std::wstring& value = values[index].text;
    const auto is_held_by_other = [&](const std::wstring& name) {
      const auto counts = counts_by_name.find(name);
      if (counts == counts_by_name.end()) return false;
      const auto count = counts->second.find(value);
      const size_t own = EqualsNoCase(name, own_name) ? 1 : 0;
      return count != counts->second.end() && count->second > own;
    };
    if (!value.empty() && std::ranges::any_of(mappings[index].dupenv, is_held_by_other)) {
      --counts_by_name[own_name][value];
      value.clear();
    }
  }
}

}  // namespace

MappingValues ResolveMappings(std::span<const ZTrashMappingItem> mappings) {
  std::vector<MappingValue> values;
  MappingValues earlier;
  for (const ZTrashMappingItem& mapping : mappings) {
    const MappingValue& value = values.emplace_back(ResolveMapping(mapping, earlier));
    earlier.Add(mapping.name, value.text, value.is_users);
  }
  ClearDuplicateValues(mappings, values);
  MappingValues distinct;
  for (size_t index = 0; index < mappings.size(); ++index) {
    distinct.Add(mappings[index].name, values[index].text, values[index].is_users);
  }
  return distinct;
}

}  // namespace zjunksweep

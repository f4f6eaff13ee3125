#include "uninstallitem/item_rules.h"

#include "core/platform/win32.h"

#include <shlwapi.h>

#include <algorithm>
#include <utility>

#include "core/files/file_status.h"
#include "core/files/pattern_path.h"
#include "core/files/shared_places.h"
#include "core/files/user_access.h"
#include "core/platform/environment.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kDefaultValueName[] = L"UninstallString";

struct ExpandedText {
  std::wstring text;
  // A variable in it held the user's value: a place that names nothing but what the user could
  // remove.
  bool is_users = false;
  // For the user's text, the same with the machine's values.
  std::wstring machines;
};

// The marker is ours, even where the environment has a variable of that name.
ExpandedText ExpandedAttribute(const TiXmlElement& element, std::string_view name) {
  const std::wstring text = AttributeText(element, name);
  const auto marker = text.starts_with(kInstallPathMarker) ? kInstallPathMarker : L"";
  const std::wstring rest = text.substr(marker.size());
  const std::vector<std::wstring> users_values = FindUsersValues(rest);
  const auto expanded = [&](VariableSource source) {
    std::wstring whole = Concat(marker, ExpandEnvironment(rest, source));
    return whole.size() < MAX_PATH ? whole : text;
  };
  if (users_values.empty()) return {expanded(VariableSource::kProcess)};
  // The user's value is never a pattern.
  const bool holds_pattern = std::ranges::any_of(users_values, [](const std::wstring& value) {
    return value.find_first_of(L"<>") != std::wstring::npos;
  });
  return {holds_pattern ? L"" : expanded(VariableSource::kProcess), true,
          expanded(VariableSource::kMachine)};
}

// Where a place that the user's value led to may be emptied, or for a folder that goes itself,
// removed.
bool IsLeftoverPlace(const ExpandedText& written, const std::wstring& path,
                     bool (*is_users_to_clean)(const std::wstring& path)) {
  return !written.is_users || (CanBeProgramsOwn(path) && is_users_to_clean(path));
}

int32_t StripCount(const TiXmlElement& element) {
  return StrToIntW(AttributeText(element, "removefilespec").c_str());
}

// What a text with a pattern segment stands for; any other stands for itself unless it is empty.
std::vector<std::wstring> ExpandWildcardFiles(const std::wstring& text,
                                              FolderLinks links = FolderLinks::kHidden) {
  if (text.empty()) return {};
  const auto parts = SplitPatternPath(text);
  return parts ? ExpandPatternParts(*parts, Regex::Case::kIgnored, links) : std::vector{text};
}

// A folder that we cannot list, and that is not known to be missing, could hold the program, so it
// takes the place of its entries. A path that keeps the marker is looked for once the main folder
// is known.
std::vector<std::wstring> ExpandKernelPath(const std::wstring& text) {
  if (text.starts_with(kInstallPathMarker)) return {text};
  const auto parts = SplitPatternPath(text);
  if (parts && FolderListing::Of(parts->head).error() != ERROR_SUCCESS &&
      !IsPathKnownMissing(std::wstring(parts->head)))
    return {std::wstring(parts->head)};
  return ExpandWildcardFiles(text, FolderLinks::kListed);
}

void AppendMainFolderRules(const TiXmlElement* parent, std::string_view path_attribute,
                           std::vector<RegKeyRule>& rules) {
  for (const TiXmlElement& element : ChildElements(parent, "regkey")) {
    std::wstring value_name = AttributeText(element, "valname");
    if (value_name.empty()) value_name = kDefaultValueName;
    for (std::wstring& path : ExpandWildcardFiles(AttributeText(element, path_attribute)))
      rules.push_back({std::move(path), value_name, StripCount(element)});
  }
}

void AppendKeyValueRules(ChildElements elements, std::string_view path_attribute,
                         std::vector<KeyValueRule>& rules) {
  for (const TiXmlElement& element : elements) {
    for (std::wstring& path : ExpandWildcardFiles(AttributeText(element, path_attribute)))
      rules.push_back({std::move(path), AttributeText(element, "valname")});
  }
}

void AppendKernelRules(const TiXmlElement* kernel, SoftRecord& record) {
  for (const TiXmlElement& element : ChildElements(kernel, "file"))
    record.kernel_files.push_back(AttributeText(element, "name"));
  // Where the user's values name another place than the machine's, the program is there while
  // either place holds the file, and the user's values alone can never show it gone.
  for (const TiXmlElement& element : ChildElements(kernel, "fullpath")) {
    const ExpandedText written = ExpandedAttribute(element, "name");
    const bool is_unknown_to_machine = written.is_users && HoldsVariable(written.machines);
    if (is_unknown_to_machine) record.users_kernel_files.push_back(written.machines);
    for (const std::wstring& text :
         {written.text, is_unknown_to_machine ? std::wstring() : written.machines}) {
      for (std::wstring& path : ExpandKernelPath(text))
        record.kernel_files.push_back(std::move(path));
    }
  }
  AppendKeyValueRules(ChildElements(kernel, "regkey"), "name", record.kernel_keys);
}

void AppendLeftoverRules(const TiXmlElement* extend, SoftRecord& record) {
  for (const TiXmlElement& element : ChildElements(extend, "file")) {
    const ExpandedText written = ExpandedAttribute(element, "path");
    for (std::wstring& path : ExpandWildcardFiles(written.text)) {
      // A path that keeps the marker is judged once the main folder takes its place.
      if (!path.starts_with(kInstallPathMarker) &&
          !IsLeftoverPlace(written, path, CanUserDeleteIn)) {
        continue;
      }
      record.extend_files.push_back({
          .path = std::move(path),
          .wildcard = AttributeText(element, "wildcard"),
          .strip_count = StripCount(element),
          // Rule files spell it so, and any text turns it on.
          .recursive = !AttributeText(element, "recusion").empty(),
          .is_users = written.is_users,
      });
    }
  }
  for (const TiXmlElement& element : ChildElements(extend, "delFolder")) {
    // No folder is marked as the user's, so one that keeps the marker is left out here.
    const ExpandedText written = ExpandedAttribute(element, "dir");
    for (std::wstring& path : ExpandWildcardFiles(written.text)) {
      if (IsLeftoverPlace(written, path, MayUserRemove))
        record.delete_folders.push_back(std::move(path));
    }
  }
  AppendKeyValueRules(ChildElements(extend, "delreg"), "keypath", record.delete_keys);
}

}  // namespace

void AppendItemRules(const TiXmlElement& item, SoftRecord& record) {
  AppendMainFolderRules(item.FirstChildElement("Uninstall"), "name", record.uninstall_rules);
  AppendMainFolderRules(item.FirstChildElement("installpath"), "path", record.install_path_rules);
  AppendKernelRules(item.FirstChildElement("kernel"), record);
  for (const TiXmlElement& element : ChildElements(item.FirstChildElement("process"), "proc"))
    record.process_names.push_back(AttributeText(element, "name"));
  AppendLeftoverRules(item.FirstChildElement("extend"), record);
}

}  // namespace zjunksweep

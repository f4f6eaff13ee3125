#include "ConfigParser/registry_mapping.h"

#include "core/files/pattern_path.h"
#include "core/registry/key_access.h"
#include "core/registry/reg_key.h"
#include "core/registry/root_names.h"
#include "core/text/regex.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

std::wstring ReadText(HKEY root, const std::wstring& path, const std::wstring& value_name,
                      ValueTypes types) {
  const auto value = RegReadValueForBackupRead(root, path, value_name);
  const bool is_taken =
      value && (types == ValueTypes::kAny || value->IsText() || value->type == REG_MULTI_SZ);
  return is_taken && value->data.size() <= MAX_PATH * sizeof(wchar_t) ? value->Text() : L"";
}

}  // namespace

std::wstring ReadRegistryMapping(std::wstring_view key_path, const std::wstring& value_name,
                                 ValueTypes types) {
  const auto [root_name, path] = SplitAtFirst(key_path, L'\\').value_or(TextHalves());
  const HKEY root = RegRootFromName(root_name);
  if (root == nullptr || path.empty()) return {};

  std::wstring text;
  if (const auto parts = SplitPatternPath(path)) {
    const Regex pattern(parts->pattern, Regex::Case::kIgnored);
    RegEnumSubKeys(root, std::wstring(parts->head), RegView::kDefault, [&](const auto& name) {
      if (pattern.Search(name)) {
        text = ReadText(root, Concat(parts->head, name, parts->tail), value_name, types);
      }
      return text.empty();
    });
  }
  // Angle brackets may be part of a key's name.
  return text.empty() ? ReadText(root, std::wstring(path), value_name, types) : text;
}

}  // namespace zjunksweep

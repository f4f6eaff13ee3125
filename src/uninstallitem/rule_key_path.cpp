#include "uninstallitem/rule_key_path.h"

#include "core/registry/root_names.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// The merged classes and the configuration show keys of other hives, which no rule means.
HKEY RootForDeleting(std::wstring_view name) {
  const HKEY root = RegRootFromName(name);
  const bool is_deletable =
      root == HKEY_LOCAL_MACHINE || root == HKEY_CURRENT_USER || root == HKEY_USERS;
  return is_deletable ? root : nullptr;
}

std::wstring WithoutEmptyElements(std::wstring_view subkey) {
  std::wstring normal;
  for (const wchar_t c : Trim(subkey, L"\\")) {
    if (c != L'\\' || normal.back() != L'\\') normal += c;
  }
  return normal;
}

}  // namespace

std::optional<RuleKey> SplitRuleRegPath(std::wstring_view key_path) {
  const auto halves = SplitAtFirst(key_path, L'\\');
  if (!halves) return std::nullopt;
  return RuleKey{RegRootFromName(halves->before), std::wstring(halves->after)};
}

std::optional<RuleKey> SplitRegPath(std::wstring_view key_path) {
  const auto halves = SplitAtFirst(key_path, L'\\');
  if (!halves) return std::nullopt;
  return RuleKey{RootForDeleting(halves->before), WithoutEmptyElements(halves->after)};
}

}  // namespace zjunksweep

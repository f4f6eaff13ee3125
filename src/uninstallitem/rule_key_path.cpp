#include "uninstallitem/rule_key_path.h"

#include "core/registry/root_names.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// Taking one of these for HKEY_LOCAL_MACHINE would delete a key that the rule does not mean.
constexpr std::wstring_view kOtherHives[] = {
    L"HKEY_CLASSES_ROOT", L"HKEY_CURRENT_CONFIG", L"HKCR", L"HKCU", L"HKU", L"HKCC",
};

HKEY RootForDeleting(std::wstring_view name) {
  for (const std::wstring_view other : kOtherHives) {
    if (EqualsNoCase(name, other)) return nullptr;
  }
  const HKEY root = RegRootFromName(name);
  return root != nullptr ? root : HKEY_LOCAL_MACHINE;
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
  const bool is_user = RegRootFromName(halves->before) == HKEY_CURRENT_USER;
  return RuleKey{is_user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE, std::wstring(halves->after)};
}

std::optional<RuleKey> SplitRegPath(std::wstring_view key_path) {
  const auto halves = SplitAtFirst(key_path, L'\\');
  if (!halves) return std::nullopt;
  return RuleKey{RootForDeleting(halves->before), WithoutEmptyElements(halves->after)};
}

}  // namespace zjunksweep

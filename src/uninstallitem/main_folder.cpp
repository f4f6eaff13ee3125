#include "uninstallitem/main_folder.h"

#include "core/platform/environment.h"
#include "core/platform/wow64.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "uninstallitem/rule_key_path.h"

namespace zjunksweep {
namespace {

constexpr size_t kNowhere = std::wstring_view::npos;

// In our 32-bit process the first name of each pair leads to the folder of 32-bit programs.
constexpr struct {
  std::wstring_view name;
  std::wstring_view native_variable;
} kRedirectedVariables[] = {
    {L"ProgramFiles", L"%ProgramW6432%"},
    {L"CommonProgramFiles", L"%CommonProgramW6432%"},
};

// A text of the machine's hive was written with the machine's variables, the user's with the
// user's.
std::wstring ReadRuleRegValue(const RuleKey& key, const std::wstring& name, RegView view) {
  const auto value = RegQueryStringValue(key.root, key.subkey, name, view);
  if (!value || !value->IsText()) return {};
  const VariableSource source =
      key.root == HKEY_CURRENT_USER ? VariableSource::kProcess : VariableSource::kMachine;
  return value->type == REG_EXPAND_SZ ? ExpandEnvironmentInView(value->Text(), view, source)
                                      : value->Text();
}

// Inside a folder's name, as in "My.Executor", it would make the folder above the main folder.
size_t FindExeExtension(std::wstring_view text) {
  constexpr std::wstring_view kExtension = L".exe";
  for (size_t dot = text.find(L'.'); dot != kNowhere; dot = text.find(L'.', dot + 1)) {
    if (!StartsWithNoCase(text.substr(dot), kExtension)) continue;
    const std::wstring_view rest = text.substr(dot + kExtension.size());
    if (rest.empty() || (rest.front() != L'\\' && !IsCharAlphaNumericW(rest.front()))) return dot;
  }
  return kNowhere;
}

}  // namespace

std::optional<std::wstring> ReadMainFolder(const RegKeyRule& rule, RegView view) {
  const auto key = SplitRuleRegPath(rule.key_path);
  const std::wstring text = key ? ReadRuleRegValue(*key, rule.value_name, view) : L"";
  if (text.empty()) return std::nullopt;
  const auto command = CutTrailingPathElements(rule.strip_count, text);
  return command ? std::optional(GetExePathFromCommand(*command)) : std::nullopt;
}

std::wstring ExpandEnvironmentInView(const std::wstring& text, RegView view,
                                     VariableSource source) {
  const auto token = FindPercentToken(text);
  if (token && view == RegView::k64Bit && IsWow64()) {
    for (const auto& [name, native_variable] : kRedirectedVariables) {
      if (EqualsNoCase(token->name, name))
        return ExpandEnvironment(Concat(token->prefix, native_variable, token->suffix), source);
    }
  }
  return ExpandEnvironment(text, source);
}

std::optional<std::wstring_view> CutTrailingPathElements(int32_t count, std::wstring_view text) {
  if (count < 0) return std::nullopt;
  for (; count > 0; --count) {
    const size_t backslash = text.rfind(L'\\');
    if (backslash == kNowhere) return std::nullopt;
    text = text.substr(0, backslash);
  }
  return text;
}

std::wstring GetExePathFromCommand(std::wstring_view command) {
  std::wstring text = ReplaceAll(command, L"\"", L"");
  if (const size_t colon = text.find(L":\\"); colon != kNowhere && colon > 0)
    text.erase(0, colon - 1);
  if (const size_t extension = FindExeExtension(text); extension != kNowhere)
    text = text.substr(0, text.rfind(L'\\', extension));
  if (text.ends_with(L'\\')) text.pop_back();
  return text;
}

}  // namespace zjunksweep

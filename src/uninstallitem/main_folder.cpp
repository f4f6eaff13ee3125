#include "uninstallitem/main_folder.h"

#include "core/files/path_text.h"
#include "core/platform/environment.h"
#include "core/platform/wow64.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "uninstallitem/rule_key_path.h"

namespace zjunksweep {
namespace {

constexpr size_t kNowhere = std::wstring_view::npos;
constexpr std::wstring_view kBlanks = L" \t";

// In our 32-bit process the first name of each pair leads to the folder of 32-bit programs.
constexpr struct {
  std::wstring_view name;
  std::wstring_view native_variable;
} kRedirectedVariables[] = {
    {L"ProgramFiles", L"%ProgramW6432%"},
    {L"CommonProgramFiles", L"%CommonProgramW6432%"},
};

// A text of the machine's hive was written with the machine's variables, any other with the
// user's.
std::wstring ReadRuleRegValue(const RuleKey& key, const std::wstring& name, RegView view) {
  if (key.root == nullptr) return {};
  const auto value = RegQueryStringValue(key.root, key.subkey, name, view);
  if (!value || !value->IsText()) return {};
  const VariableSource source =
      key.root == HKEY_LOCAL_MACHINE ? VariableSource::kMachine : VariableSource::kProcess;
  return value->type == REG_EXPAND_SZ ? ExpandEnvironmentInView(value->Text(), view, source)
                                      : value->Text();
}

// Inside a folder's name, as in "My.Executor", it would make the folder above the main folder.
size_t FindExeExtension(std::wstring_view text) {
  constexpr std::wstring_view kExtension = L".exe";
  for (size_t dot = text.find(L'.'); dot != kNowhere; dot = text.find(L'.', dot + 1)) {
    if (!StartsWithNoCase(text.substr(dot), kExtension)) continue;
    const std::wstring_view rest = text.substr(dot + kExtension.size());
    if (rest.empty() || (!IsSeparator(rest.front()) && !IsCharAlphaNumericW(rest.front())))
      return dot;
  }
  return kNowhere;
}

struct Command {
  std::wstring_view program;
  std::wstring_view arguments;
};

Command SplitCommand(std::wstring_view command) {
  command = TrimLeft(command, kBlanks);
  const bool is_quoted = command.starts_with(L'"');
  const size_t start = is_quoted ? 1 : 0;
  const size_t end = command.find(is_quoted ? L'"' : L' ', start);
  if (end == kNowhere) return {command.substr(start), {}};
  return {command.substr(start, end - start), command.substr(end + 1)};
}

bool IsRunDll32(std::wstring_view program) {
  const std::wstring_view name = program.substr(program.find_last_of(kSeparators) + 1);
  return EqualsNoCase(name, L"rundll32") || EqualsNoCase(name, L"rundll32.exe");
}

// The folder of the module that a rundll32 line loads. A text without the comma before the entry
// point, which a strip count may have cut, is taken as a folder already.
std::wstring GetRunDll32Folder(std::wstring_view arguments) {
  std::wstring text(Trim(ReplaceAll(arguments, L"\"", L""), kBlanks));
  if (const size_t comma = text.find(L','); comma != kNowhere) {
    const size_t separator = text.find_last_of(kSeparators, comma);
    text.resize(separator == kNowhere ? 0 : separator);
  }
  return text;
}

// The drive letter is the character before the first colon that a separator follows.
void DropTextBeforeDrive(std::wstring& text) {
  for (size_t colon = text.find(L':'); colon != kNowhere; colon = text.find(L':', colon + 1)) {
    if (colon == 0 || colon + 1 == text.size() || !IsSeparator(text[colon + 1])) continue;
    text.erase(0, colon - 1);
    return;
  }
}

}  // namespace

std::optional<std::wstring> ReadMainFolder(const RegKeyRule& rule, RegView view) {
  const auto key = SplitRuleRegPath(rule.key_path);
  const std::wstring text = key ? ReadRuleRegValue(*key, rule.value_name, view) : L"";
  if (text.empty()) return std::nullopt;
  const auto command = CutTrailingPathElements(rule.strip_count, text);
  if (!command) return std::nullopt;
  std::wstring folder = GetExePathFromCommand(*command);
  return folder.empty() ? std::nullopt : std::optional(std::move(folder));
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
    const size_t separator = text.find_last_of(kSeparators);
    if (separator == kNowhere) return std::nullopt;
    text = text.substr(0, separator);
  }
  return text;
}

std::wstring GetExePathFromCommand(std::wstring_view command) {
  const Command parts = SplitCommand(command);
  const bool is_run_dll32 = IsRunDll32(parts.program);
  std::wstring text =
      is_run_dll32 ? GetRunDll32Folder(parts.arguments) : ReplaceAll(command, L"\"", L"");
  DropTextBeforeDrive(text);
  if (const size_t extension = FindExeExtension(text); !is_run_dll32 && extension != kNowhere)
    text = text.substr(0, text.find_last_of(kSeparators, extension));
  if (!text.empty() && IsSeparator(text.back())) text.pop_back();
  return text;
}

}  // namespace zjunksweep

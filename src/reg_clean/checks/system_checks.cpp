// The firewall's programs, the fonts and the start-up commands.
#include "core/platform/win32.h"

#include <shlobj.h>

#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "reg_clean/checks/base_checks.h"
#include "reg_clean/checks/base_reports.h"
#include "reg_clean/checks/value_verdict.h"

namespace zjunksweep::reg_clean_base {
namespace {

// The firewall's keys are the same in both views, so its items name none.
bool CheckFirewallProgram(CRegistryData& owner, RegScanLocation entry,
                          const std::wstring& program) {
  if (!IsFileMissing(program, entry, FileTestMode::kFile)) return true;
  entry.view = RegView::kDefault;
  return ReportValueOfMissingFile(owner, entry, program);
}

}  // namespace

bool CheckFirewallListValue(CRegistryData& owner, const RegScanLocation& entry, const RegValue&) {
  return CheckFirewallProgram(owner, entry, entry.value_name);
}

// A rule is a text such as "v2.10|Action=Allow|App=C:\a.exe|Name=a|".
bool CheckFirewallRuleValue(CRegistryData& owner, const RegScanLocation& entry,
                            const RegValue& value) {
  if (!value.IsText()) return true;
  for (const std::wstring& field : SplitTextAtChar(value.Text(), L'|')) {
    const auto setting = SplitAtFirst(field, L'=');
    if (setting && EqualsNoCase(setting->before, L"app")) {
      return CheckFirewallProgram(owner, entry, std::wstring(setting->after));
    }
  }
  return true;
}

bool CheckFontValue(CRegistryData& owner, const RegScanLocation& entry, const RegValue& value) {
  if (!value.IsText()) return true;
  const std::wstring file = value.Text();
  if (file.empty()) return ReportValueOfMissingFile(owner, entry, file);
  if (!IsFileMissing(file, entry, FileTestMode::kFile)) return true;

  const auto path = GetPathInShellFolder(CSIDL_FONTS, file);
  if (!path || !IsFileMissing(*path, entry, FileTestMode::kFile)) return true;
  return ReportValueOfMissingFile(owner, entry, *path);
}

// A value may also name a folder to be opened.
bool CheckStartupValue(CRegistryData& owner, const RegScanLocation& entry, const RegValue& value) {
  // Both views show the same keys of the user, so the view does not tell who wrote the value.
  RegScanLocation tested = entry;
  if (entry.root == HKEY_CURRENT_USER && entry.view == RegView::k32Bit)
    tested.view = RegView::kEither;

  const TestedText command = CheckCommandFile(tested);
  if (!command.is_missing_or_absent()) return true;
  if (!IsFileMissing(value.Text(), tested, FileTestMode::kFolder)) return true;
  return ReportValueOfMissingFile(owner, entry, command.text);
}

}  // namespace zjunksweep::reg_clean_base

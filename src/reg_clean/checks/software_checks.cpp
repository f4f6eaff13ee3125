// What installed software leaves behind.
#include "core/text/strings.h"
#include "reg_clean/checks/base_checks.h"
#include "reg_clean/checks/base_reports.h"
#include "reg_clean/checks/key_contents.h"
#include "reg_clean/checks/value_verdict.h"
#include "reg_clean/value_text.h"

namespace zjunksweep::reg_clean_base {
namespace {

// Some installers put the command into a second entry, named after the first one's display name.
TestedText CheckUninstallByDisplayName(const RegScanLocation& parent,
                                       const RegScanLocation& entry) {
  const std::wstring name = GetValuePathResolved(entry.Value(L"DisplayName"));
  if (name.empty() || name.size() >= MAX_PATH) return {Verdict::kNoValue};
  return CheckCommandFile(parent.SubKey(name).Value(L"UninstallString"));
}

}  // namespace

bool CheckUninstallKey(CRegistryData& owner, const RegScanLocation& parent,
                       const std::wstring& name) {
  const RegScanLocation entry = parent.SubKey(name);
  TestedText command = CheckCommandFile(entry.Value(L"UninstallString"));
  if (command.verdict == Verdict::kNoValue) command = CheckUninstallByDisplayName(parent, entry);
  if (!command.is_missing_or_absent()) return true;

  const TestedText folder =
      CheckValueFile(owner, entry.Value(L"InstallLocation"), FileSource::kData);
  if (!folder.is_missing_or_absent() || !IsEmptyRegKey(entry)) return true;
  return ReportKey(owner, entry, Concat(L"“", name, L"”对应的安装信息不存在"));
}

bool CheckAppPathKey(CRegistryData& owner, const RegScanLocation& parent,
                     const std::wstring& name) {
  const RegScanLocation key = parent.SubKey(name);
  if (Trim(GetValuePathResolved(key)).empty()) return true;
  const TestedText program = CheckValueFile(owner, key, FileSource::kData);
  if (!program.is_missing()) return true;
  return ReportKey(owner, key, Concat(L"\"", program.text, L"\"不存在"));
}

bool CheckUserSoftwareKey(CRegistryData& owner, const RegScanLocation& parent,
                          const std::wstring& name) {
  const RegScanLocation key = parent.SubKey(name);
  RegKey unjudged;
  const auto counts = OpenKeyForReading(key, unjudged).Counts();
  if (!counts || counts->subkeys > 0 || counts->values > 0) return true;
  return ReportKey(owner, key, Concat(L"软件信息对应项\"", name, L"\"已不存在"));
}

bool CheckSharedDllsValue(CRegistryData& owner, const RegScanLocation& entry,
                          const RegValue& value) {
  if (value.type != REG_DWORD || !CheckValueFile(owner, entry, FileSource::kName).is_missing()) {
    return true;
  }
  return ReportValue(owner, entry, Concat(L"对应的DLL文件\"", entry.value_name, L"\"已不存在"));
}

// The value's name is that of a help file, and its data the folder that holds it.
bool CheckHelpValue(CRegistryData& owner, const RegScanLocation& entry, const RegValue& value) {
  if (value.type != REG_SZ) return true;
  const TestedText folder = CheckValueFile(owner, entry, FileSource::kData, FileTestMode::kFile);
  if (!folder.is_missing()) return true;

  const bool needs_backslash = folder.text.size() > 1 && !folder.text.ends_with(L'\\');
  const std::wstring file = Concat(folder.text, needs_backslash ? L"\\" : L"", entry.value_name);
  if (!IsFileMissing(file, entry, FileTestMode::kFile)) return true;
  return ReportValue(owner, entry, Concat(L"\"", folder.text, L"\"已不存在"));
}

}  // namespace zjunksweep::reg_clean_base

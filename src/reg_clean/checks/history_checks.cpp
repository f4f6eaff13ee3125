// What the shell remembers of files and programs.
#include <string_view>

#include "core/text/strings.h"
#include "reg_clean/checks/base_checks.h"
#include "reg_clean/checks/base_reports.h"
#include "reg_clean/checks/key_contents.h"
#include "reg_clean/checks/value_verdict.h"

namespace zjunksweep::reg_clean_base {
namespace {

std::wstring DescribeHistory(std::wstring_view entry) {
  return Concat(L"\"", entry, L"\"记录的历史信息已无效");
}

// The entries of a list are named by one letter; a longer name holds their order.
bool CheckOpenSaveMRUValue(CRegistryData& owner, const RegScanLocation& entry, const RegValue&) {
  if (entry.value_name.size() != 1 ||
      !CheckValueFile(owner, entry, FileSource::kData).is_missing()) {
    return true;
  }
  const std::wstring_view path = TrimRight(entry.key_path, L"\\");
  const std::wstring_view list = path.substr(path.rfind(L'\\') + 1);
  return ReportValue(owner, entry, DescribeHistory(Concat(list, L"\\", entry.value_name)));
}

bool HasUserChoice(const RegScanLocation& extension) {
  const auto [verdict, prog_id] = ReadTestedText(extension.SubKey(L"UserChoice").Value(L"Progid"));
  if (verdict == Verdict::kUndecided) return true;
  return !prog_id.empty() && KeyExists(HKEY_CLASSES_ROOT, prog_id, extension.view);
}

bool OffersNoProgram(const RegScanLocation& extension) {
  return IsKeyEmpty(extension.SubKey(L"OpenWithList")) &&
         IsKeyEmpty(extension.SubKey(L"OpenWithProgids")) && !HasUserChoice(extension);
}

}  // namespace

bool CheckOpenSaveMRUKey(CRegistryData& owner, const RegScanLocation& parent,
                         const std::wstring& name) {
  RegScanLocation list = parent.SubKey(name);
  list.view = RegView::kDefault;
  WalkKey(owner, list, parent.view, CheckOpenSaveMRUValue);
  return true;
}

bool CheckFileExtsKey(CRegistryData& owner, const RegScanLocation& parent,
                      const std::wstring& name) {
  if (!name.starts_with(L'.') || name == L".exe" || name == L".lnk") return true;
  const RegScanLocation key = parent.SubKey(name);
  // A user's choice of a registered type needs no class of the extension's own.
  if (KeyExists(HKEY_CLASSES_ROOT, name, key.view) ? !OffersNoProgram(key) : HasUserChoice(key))
    return true;
  return ReportKey(owner, key, DescribeHistory(name));
}

bool CheckMenuOrderKey(CRegistryData& owner, const RegScanLocation& parent,
                       const std::wstring& name) {
  if (MenuFolderExists(name, parent)) return true;
  return ReportKey(owner, parent.SubKey(name), Concat(L"开始菜单项\"", name, L"\"已不存在"));
}

// A name that begins with "@" refers to a resource; any other is the path of a program.
bool CheckMUICacheValue(CRegistryData& owner, const RegScanLocation& entry, const RegValue& value) {
  const std::wstring& program = entry.value_name;
  if (value.type != REG_SZ || program.empty() || program.starts_with(L'@')) return true;
  if (!CheckValueFile(owner, entry, FileSource::kName).is_missing()) return true;
  return ReportValueOfMissingFile(owner, entry, program);
}

}  // namespace zjunksweep::reg_clean_base

#include "reg_clean/checks/extension_checks.h"

#include <string_view>

#include "core/log/log.h"
#include "core/registry/root_names.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "reg_clean/checks/file_presence.h"
#include "reg_clean/checks/key_contents.h"
#include "reg_clean/checks/value_verdict.h"
#include "reg_clean/clean_routines.h"
#include "reg_clean/value_text.h"

namespace zjunksweep::reg_clean_ex {
namespace {

constexpr std::wstring_view kClasses = L"SOFTWARE\\Classes\\";
constexpr std::wstring_view kDeadAssociation = L"无效的文件关联";

bool IsExtension(std::wstring_view name) { return name.starts_with(L'.'); }

struct Finding {
  std::wstring_view description;
  RegCleanRoutine clean_routine;
  // For the log: the routine that judged the entry, the check that called it if that is another,
  // and what follows the entry's key.
  std::wstring_view routine;
  std::wstring_view caller;
  std::wstring details;
};

std::wstring FormatRegItemText(std::wstring_view description, const RegScanLocation& item) {
  return Concat(description, L" : \"", RegRootNameTable::FindName(item.root), L"\\", item.key_path,
                item.value_name, L"\"");
}

bool Report(CRegistryData& owner, const RegScanLocation& item, const Finding& finding) {
  ZLOG(kWarning) << L"reg_clean_ex::CRegistryData::" << finding.routine << L"->"
                 << (finding.caller.empty() ? L"" : Concat(L"Caller: ", finding.caller, L", "))
                 << L"rootkey: " << RegRootNameTable::FindName(item.root) << L", subkey: "
                 << item.key_path << finding.details;
  return owner.ReportFoundItemCounted(
      {item, FormatRegItemText(finding.description, item), finding.clean_routine});
}

std::wstring LoggedName(const RegScanLocation& value) {
  return L", valueName: " + value.value_name;
}

std::wstring LoggedText(const RegScanLocation& value) {
  return L", value: " + GetValuePathResolved(value);
}

bool HoldsNothing(const RegScanLocation& key) {
  return IsEmptyRegKey(key) && GetValuePathResolved(key).empty();
}

// Whether the target that `key` names exists.
using TargetTest = bool(const RegScanLocation& key, const std::wstring& target);

// A machine's extension may name a type that only the user's classes register.
bool TypeExists(const RegScanLocation& key, const std::wstring& type) {
  const std::wstring path = Concat(kClasses, type, L"\\");
  return KeyExists(key.root, path, key.view) || KeyExists(HKEY_CURRENT_USER, path, key.view);
}

bool ClassExists(const RegScanLocation& /*key*/, const std::wstring& class_id) {
  return IsRegisteredClass(class_id);
}

// The key's unnamed value is to name a target. The key goes whole, so it must hold nothing else.
bool CheckAssocKey(CRegistryData& owner, const RegScanLocation& key, TargetTest* target_exists,
                   std::wstring_view caller, std::wstring_view description = kDeadAssociation) {
  const std::wstring target = GetValuePathResolved(key);
  if (target.empty() || target_exists(key, target)) return true;
  if (!IsKeyEmpty(key)) return true;
  return Report(owner, key, {description, CleanKey, L"CheckAssocKey", caller, LoggedText(key)});
}

// The key's unnamed value is to name a file.
bool CheckKey(CRegistryData& owner, const RegScanLocation& key, std::wstring_view caller) {
  if (!IsEmptyRegKey(key) || DefaultValueValid(key)) return true;
  return Report(owner, key, {kDeadAssociation, CleanKey, L"CheckKey", caller, LoggedText(key)});
}

bool CheckCommandAssoc(CRegistryData& owner, const RegScanLocation& verbs,
                       const std::wstring& verb) {
  return IsExtension(verb) ||
         CheckKey(owner, verbs.SubKey(verb).SubKey(L"command"), L"CheckCommandAssoc");
}

// Reports `key` when it holds nothing, and otherwise checks the commands of the verbs.
bool CheckShellAssoc(CRegistryData& owner, const RegScanLocation& key, const RegScanLocation& verbs,
                     std::wstring_view caller) {
  if (!KeyExists(key.root, key.key_path, key.view)) return true;
  if (!HoldsNothing(key)) return WalkBothViews(owner, verbs, CheckCommandAssoc);
  return Report(owner, key, {kDeadAssociation, CleanKey, L"CheckShellAssoc", caller});
}

// The value is to name a file. One that has no room in a path is not judged.
bool CheckVal(CRegistryData& owner, const RegScanLocation& value, std::wstring_view caller,
              std::wstring_view description) {
  RegKey unjudged;
  const auto read = OpenKeyForReading(value, unjudged).Read(value.value_name);
  if (!read || read->data.size() > MAX_PATH * sizeof(wchar_t) || DefaultValueValid(value))
    return true;
  return Report(
      owner, value,
      {description, CleanValue, L"CheckVal", caller, LoggedName(value) + LoggedText(value)});
}

}  // namespace

bool CheckClassesAssoc(CRegistryData& owner, const RegScanLocation& parent,
                       const std::wstring& name) {
  if (!IsExtension(name)) return true;
  return CheckAssocKey(owner, parent.SubKey(name), TypeExists, L"CheckClassesAssoc");
}

bool CheckVerAssoc(CRegistryData& owner, const RegScanLocation& parent, const std::wstring& name) {
  if (IsExtension(name)) return true;
  return CheckAssocKey(owner, parent.SubKey(name + L"\\CurVer"), TypeExists, L"CheckVerAssoc");
}

bool CheckShellExAssoc(CRegistryData& owner, const RegScanLocation& parent,
                       const std::wstring& name) {
  if (IsExtension(name)) return true;
  return CheckAssocKey(owner, parent.SubKey(name + L"\\ShellEx"), ClassExists,
                       L"CheckShellExAssoc");
}

bool CheckMenuHandlerAssoc(CRegistryData& owner, const RegScanLocation& parent,
                           const std::wstring& name) {
  if (IsExtension(name)) return true;
  return CheckAssocKey(owner,
                       parent.SubKey(name + L"\\ShellEx\\ContextMenuHandlers\\VMDiskMenuHandler"),
                       ClassExists, L"CheckMenuHandlerAssoc");
}

bool CheckProxyStubClsid(CRegistryData& owner, const RegScanLocation& parent,
                         const std::wstring& name) {
  if (IsExtension(name)) return true;
  return CheckAssocKey(owner, parent.SubKey(name + L"\\ProxyStubClsid32"), ClassExists,
                       L"CheckProxyStubClsid", L"无效的COM组件");
}

bool CheckClassesShellAssoc(CRegistryData& owner, const RegScanLocation& parent,
                            const std::wstring& name) {
  if (IsExtension(name) || EqualsNoCase(name, L"http")) return true;
  const RegScanLocation verbs = parent.SubKey(name + L"\\shell");
  return CheckShellAssoc(owner, verbs, verbs, L"CheckClassesShellAssoc");
}

bool CheckSystemFileAssoc(CRegistryData& owner, const RegScanLocation& parent,
                          const std::wstring& name) {
  if (!IsExtension(name)) return true;
  const RegScanLocation key = parent.SubKey(name);
  return CheckShellAssoc(owner, key, key.SubKey(L"shell"), L"CheckSystemFileAssoc");
}

bool CheckIconAssoc(CRegistryData& owner, const RegScanLocation& parent, const std::wstring& name) {
  if (IsExtension(name)) return true;
  return CheckKey(owner, parent.SubKey(name + L"\\DefaultIcon"), L"CheckIconAssoc");
}

bool CheckFileExtsExAssoc(CRegistryData& owner, const RegScanLocation& parent,
                          const std::wstring& name) {
  if (!IsExtension(name)) return true;
  const RegScanLocation extension = parent.SubKey(name);
  for (const RegScanLocation& key : {extension, extension.SubKey(L"OpenWithList")}) {
    if (HoldsNothing(key)) {
      return Report(owner, key, {kDeadAssociation, CleanKey, L"CheckFileExtsExAssoc"});
    }
  }
  return true;
}

bool CheckSnapIns(CRegistryData& owner, const RegScanLocation& parent, const std::wstring& name) {
  if (!name.starts_with(L"FX:")) return true;
  return CheckVal(owner, parent.SubKey(name).Value(L"HelpTopic"), L"CheckSnapIns",
                  L"无效的帮助文件");
}

bool CheckInstallSource(CRegistryData& owner, const RegScanLocation& parent,
                        const std::wstring& name) {
  if (name.starts_with(L'.')) return true;
  return CheckVal(owner, parent.SubKey(name).Value(L"InstallSource"), L"CheckInstallSource",
                  L"残留的软件卸载信息");
}

bool CheckDlls(CRegistryData& owner, const RegScanLocation& entry, const RegValue&) {
  if (DefaultValueValid(entry)) return true;
  const std::wstring description = Concat(L"冗余的动态链接库(", GetValuePathResolved(entry), L")");
  return Report(owner, entry,
                {description, CleanValue, L"CheckDlls", {}, LoggedName(entry) + LoggedText(entry)});
}

// A name such as "@C:\x\x.dll,-101" is a resource of that module.
bool IsNamedModulePresent(const RegScanLocation& entry) {
  const std::wstring& name = entry.value_name;
  if (!name.starts_with(L'@')) return ValueNameFileValid(entry);
  const size_t id = name.rfind(L",-");
  return !IsFileMissing(name.substr(1, id == std::wstring::npos ? id : id - 1), entry);
}

bool CheckMUICacheEx(CRegistryData& owner, const RegScanLocation& entry, const RegValue& value) {
  if (!value.IsText() || IsNamedModulePresent(entry)) return true;
  const std::wstring description = Concat(L"无效的MUI引用(", entry.value_name, L")");
  return Report(owner, entry, {description, CleanValue, L"CheckMUICacheEx", {}, LoggedName(entry)});
}

}  // namespace zjunksweep::reg_clean_ex

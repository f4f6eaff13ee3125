// File types, their commands and their context menus.
#include <string_view>

#include "core/files/command_line.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "reg_clean/checks/base_checks.h"
#include "reg_clean/checks/base_reports.h"
#include "reg_clean/checks/key_contents.h"
#include "reg_clean/checks/value_verdict.h"

namespace zjunksweep::reg_clean_base {
namespace {

bool ReportAssociation(CRegistryData& owner, const RegScanLocation& key, std::wstring_view name) {
  return ReportKey(owner, key, Concat(L"\"", name, L"\"对应的文件关联已无效"));
}

bool CheckExtensionKey(CRegistryData& owner, const RegScanLocation& key, std::wstring_view name) {
  if (!IsKeyEmpty(key)) return true;
  const auto [verdict, prog_id] = ReadTestedText(key);
  if (verdict == Verdict::kUndecided) return true;
  if (!prog_id.empty() && KeyExists(HKEY_CLASSES_ROOT, prog_id, key.view)) return true;
  return ReportAssociation(owner, key, name);
}

// The command of a type whose files are programs themselves.
bool RunsTheFileItself(const std::wstring& command) {
  constexpr size_t kHead = 6;
  return command.find(L"\"%1\" %*") != std::wstring::npos ||
         (command.size() > kHead &&
          command.substr(0, kHead).find(L"\"%1\" ") != std::wstring::npos) ||
         GetFirstArgument(command) == L"%1";
}

bool CheckProgIdCommand(CRegistryData& owner, const RegScanLocation& type, std::wstring_view name) {
  const RegScanLocation key = type.SubKey(L"shell\\open\\command");
  const TestedText command = CheckCommandFile(key);
  if (!command.is_missing() || RunsTheFileItself(command.text) || IsAdvertisedCommand(key))
    return true;
  return ReportAssociation(owner, key, name);
}

void CheckProgIdIcon(CRegistryData& owner, const RegScanLocation& type, std::wstring_view name) {
  const RegScanLocation key = type.SubKey(L"DefaultIcon");
  const TestedText icon = CheckValueFile(owner, key, FileSource::kData);
  if (!icon.is_missing() || icon.text.find(L"%1") != std::wstring::npos) return;
  if (IsFileMissing(icon.text.substr(0, icon.text.rfind(L',')), key)) {
    ReportAssociation(owner, key, name);
  }
}

// A handler's class is its key's name, or else its unnamed value.
bool IsHandlerDead(const CRegistryData& owner, const RegScanLocation& key,
                   const std::wstring& name) {
  constexpr std::wstring_view kResource = L"res";
  if (name.starts_with(L'{')) return !IsRegisteredClass(name);
  if (name.size() > kResource.size() && StartsWithNoCase(name, kResource)) return false;
  const auto [verdict, text] = CheckValueFile(owner, key, FileSource::kData);
  if (verdict == Verdict::kPresent || verdict == Verdict::kUndecided) return false;
  return !text.starts_with(L'{') || !IsRegisteredClass(text);
}

}  // namespace

bool CheckFileAssociateKey(CRegistryData& owner, const RegScanLocation& parent,
                           const std::wstring& name) {
  if (name == L".exe" || name == L".lnk" || name == L"Directory" || name == L"Drive") return true;
  const RegScanLocation key = parent.SubKey(name);
  if (name.starts_with(L'.')) return CheckExtensionKey(owner, key, name);
  if (!CheckProgIdCommand(owner, key, name)) return false;
  CheckProgIdIcon(owner, key, name);
  return true;
}

bool CheckOpenApplicationKey(CRegistryData& owner, const RegScanLocation& parent,
                             const std::wstring& name) {
  if (name.starts_with(L'.') || name.starts_with(L'*')) return true;
  const RegScanLocation verbs = parent.SubKey(name).SubKey(L"Shell");
  if (!KeyHasSubkeys(verbs)) return true;

  for (const wchar_t* verb : {L"Open", L"play", L"play_enqueue", L"playback", L"playList"}) {
    if (owner.MustStop()) return false;
    const RegScanLocation key = verbs.SubKey(verb).SubKey(L"command");
    if (!IsKeyEmpty(key)) continue;
    const std::wstring command(Trim(ReadTestedText(key).text, kBlanks));
    if (IsVerbCommandMissing(command, key)) {
      ReportKey(owner, key, L"无效的应用程序打开方式" + command);
    }
  }
  return true;
}

bool CheckRightMenuKey(CRegistryData& owner, const RegScanLocation& parent,
                       const std::wstring& name) {
  const RegScanLocation key = parent.SubKey(name);
  if (!IsHandlerDead(owner, key, name)) return true;
  return ReportKey(owner, key, Concat(L"右键菜单对应项\"", name, L"\"已不存在"));
}

}  // namespace zjunksweep::reg_clean_base

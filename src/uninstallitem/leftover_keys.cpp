#include "uninstallitem/leftover_keys.h"

#include "core/platform/win32.h"

#include <sddl.h>

#include "core/log/log.h"
#include "core/platform/unique_resource.h"
#include "core/platform/wow64.h"
#include "core/registry/key_removal.h"
#include "uninstallitem/key_whitelist.h"
#include "uninstallitem/rule_key_path.h"

namespace zjunksweep {
namespace {

constexpr std::wstring_view kLogPrefix = L"ZResidualItemIml::CleanReg->";

// Empty when it cannot be read.
std::wstring GetProcessUserSid() {
  struct {
    TOKEN_USER user;
    BYTE room_for_sid[SECURITY_MAX_SID_SIZE];
  } answer;
  DWORD size = 0;
  UniqueHandle token;
  UniqueLocal<wchar_t*> text;
  const bool known = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put()) &&
                     GetTokenInformation(token.get(), TokenUser, &answer, sizeof answer, &size) &&
                     ConvertSidToStringSidW(answer.user.User.Sid, text.put());
  return known ? text.get() : L"";
}

std::wstring ReplaceSidMacro(std::wstring key_path, std::wstring_view sid) {
  constexpr std::wstring_view kMacro = L"{sid}";
  const size_t position = key_path.find(kMacro);
  if (position != std::wstring::npos && !sid.empty())
    key_path.replace(position, kMacro.size(), sid);
  return key_path;
}

// The 64-bit view is tried only after a failure in the 32-bit one. A missing key is none, so a key
// that only the 64-bit view has stays.
LSTATUS DeleteInEitherView(const RuleKey& key, const std::wstring& value_name) {
  const auto delete_in = [&](RegView view) {
    return value_name.empty() ? DeleteRegKeyTree(key.root, key.subkey, view)
                              : DeleteRegValue(key.root, key.subkey, value_name, view);
  };
  const LSTATUS status = delete_in(RegView::k32Bit);
  return status != ERROR_SUCCESS && IsWow64() ? delete_in(RegView::k64Bit) : status;
}

void CleanKeyOrValue(const std::wstring& key_path, const std::wstring& value_name) {
  const auto key = SplitRegPath(key_path);
  if (!key) return;
  const bool has_root = key->root != nullptr;
  if (has_root && value_name.empty() && IsWhitelistedKey(*key)) {
    ZLOG(kWarning) << kLogPrefix << key_path << L" is in whitelist";
    return;
  }
  const LSTATUS status = has_root ? DeleteInEitherView(*key, value_name) : ERROR_INVALID_PARAMETER;
  ZLOG(kWarning) << kLogPrefix << key_path << L'{' << status << L'}';
}

}  // namespace

void CleanReg(std::span<const KeyValueRule> rules) {
  const std::wstring sid = GetProcessUserSid();
  for (const KeyValueRule& rule : rules)
    CleanKeyOrValue(ReplaceSidMacro(rule.key_path, sid), rule.value_name);
}

}  // namespace zjunksweep

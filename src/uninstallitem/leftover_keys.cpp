#include "uninstallitem/leftover_keys.h"

#include "core/platform/win32.h"

#include <sddl.h>

#include <optional>

#include "core/log/log.h"
#include "core/platform/unique_resource.h"
#include "core/registry/key_removal.h"
#include "core/text/strings.h"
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

// Only in the item's own view: the other may hold an edition of the program that is installed.
// Nothing when the key is one that we spare.
std::optional<LSTATUS> DeleteKeyOrValue(const RuleKey& key, const std::wstring& value_name,
                                        RegView view) {
  if (key.root == nullptr) return ERROR_INVALID_PARAMETER;
  if (!value_name.empty()) return DeleteRegValue(key.root, key.subkey, value_name, view);
  switch (GetKeyProtection(key, view)) {
    case KeyProtection::kProtected: return std::nullopt;
    case KeyProtection::kUnknown: return ERROR_ACCESS_DENIED;
    case KeyProtection::kNone: break;
  }
  return DeleteRegKeyTree(key.root, key.subkey, view);
}

// Whether the entry may still be there.
bool CleanKeyOrValue(const std::wstring& key_path, const std::wstring& value_name, RegView view) {
  const auto key = SplitRegPath(key_path);
  if (!key) return false;
  const auto status = DeleteKeyOrValue(*key, value_name, view);
  if (!status) {
    ZLOG(kWarning) << kLogPrefix << key_path << L" is in whitelist";
    return false;
  }
  ZLOG(kWarning) << kLogPrefix << key_path << L'{' << *status << L'}';
  // A value that is missing is gone.
  return *status != ERROR_SUCCESS && *status != ERROR_FILE_NOT_FOUND;
}

}  // namespace

void CleanReg(std::span<const KeyValueRule> rules, RegView view, FileTally& failed) {
  const std::wstring sid = GetProcessUserSid();
  for (const KeyValueRule& rule : rules) {
    const std::wstring key_path = ReplaceSidMacro(rule.key_path, sid);
    if (!CleanKeyOrValue(key_path, rule.value_name, view)) continue;
    // No file has such a name.
    failed.Add(rule.value_name.empty()
                   ? key_path
                   : Concat(key_path, std::wstring_view(L"\0", 1), rule.value_name),
               0);
  }
}

}  // namespace zjunksweep

#include "uninstallitem/key_whitelist.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/files/path_text.h"
#include "core/registry/real_key_name.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// The same paths under every root.
constexpr std::wstring_view kResidualKeyWhitelist[] = {
    L"control panel",
    L"hardware",
    L"sam",
    L"security",
    L"software",
    L"software\\classes",
    L"software\\clients",
    L"software\\policies",
    L"software\\policies\\microsoft",
    L"software\\policies\\microsoft\\windows",
    L"software\\policies\\microsoft\\windows nt",
    L"software\\microsoft",
    L"software\\microsoft\\ime",
    L"software\\microsoft\\internet explorer",
    L"software\\microsoft\\odbc",
    L"software\\microsoft\\powershell",
    L"software\\microsoft\\tcpip",
    L"software\\microsoft\\windows",
    L"software\\microsoft\\windows nt",
    L"software\\microsoft\\windows\\currentversion",
    L"software\\microsoft\\windows\\currentversion\\app paths",
    L"software\\microsoft\\windows\\currentversion\\explorer",
    L"software\\microsoft\\windows\\currentversion\\explorer\\controlpanel",
    L"software\\microsoft\\windows\\currentversion\\explorer\\desktop",
    L"software\\microsoft\\windows\\currentversion\\explorer\\startmenu",
    L"software\\microsoft\\windows\\currentversion\\group policy",
    L"software\\microsoft\\windows\\currentversion\\homegroup",
    L"software\\wow6432node",
    L"software\\wow6432node\\classes",
    L"software\\wow6432node\\clients",
    L"software\\wow6432node\\policies",
    L"software\\wow6432node\\microsoft",
    L"software\\wow6432node\\microsoft\\internet explorer",
    L"software\\wow6432node\\microsoft\\software",
    L"software\\wow6432node\\microsoft\\tpm",
    L"software\\wow6432node\\microsoft\\windows",
    L"software\\wow6432node\\microsoft\\windows nt",
    L"software\\wow6432node\\microsoft\\windows\\currentversion",
    L"system",
    L"system\\controlset001",
    L"system\\controlset001\\control",
    L"system\\controlset001\\services",
    L"system\\controlset002",
    L"system\\controlset002\\control",
    L"system\\controlset002\\services",
    L"system\\currentcontrolset",
    L"system\\currentcontrolset\\control",
    L"system\\currentcontrolset\\services",
    L"system\\software",
    L"system\\software\\policies",
};

constexpr std::wstring_view kSoftware = L"software";
constexpr std::wstring_view kRedirectedSoftware = L"software\\wow6432node";
constexpr std::wstring_view kRegistryPrefix = L"\\REGISTRY\\";
constexpr std::wstring_view kUsersHives = L"USER\\";

// Under HKEY_USERS, the first element is the hive.
std::wstring_view PathInHive(const RuleKey& key) {
  if (key.root != HKEY_USERS) return key.subkey;
  const auto halves = SplitAtFirst(key.subkey, L'\\');
  return halves ? halves->after : std::wstring_view();
}

// A 32-bit program's keys are the same keys to it as a 64-bit program's to that one.
bool IsListed(std::wstring_view path) {
  std::wstring native(path);
  if (IsSameOrInside(path, kRedirectedSoftware))
    native.erase(kSoftware.size(), kRedirectedSoftware.size() - kSoftware.size());
  return path.empty() || std::ranges::any_of(kResidualKeyWhitelist, [&](std::wstring_view member) {
           return EqualsNoCase(member, path) || EqualsNoCase(member, native);
         });
}

// The path below the hive of a real name such as "\REGISTRY\USER\S-1-5-18\Software".
std::wstring_view RealPathInHive(std::wstring_view real_name) {
  if (!StartsWithNoCase(real_name, kRegistryPrefix)) return real_name;
  real_name.remove_prefix(kRegistryPrefix.size());
  if (StartsWithNoCase(real_name, kUsersHives)) real_name.remove_prefix(kUsersHives.size());
  const auto halves = SplitAtFirst(real_name, L'\\');
  return halves ? halves->after : std::wstring_view();
}

// The real name of the key itself, or of its parent with the key's name after it when the key
// keeps us out. Empty when it is not there; nothing when we cannot tell.
std::optional<std::wstring> FindRealKeyName(const RuleKey& key, RegView view) {
  const RegKey opened =
      RegKey::Open(key.root, key.subkey, KEY_QUERY_VALUE, view, REG_OPTION_OPEN_LINK);
  if (opened) return GetRealKeyName(opened.get());
  if (opened.error() == ERROR_FILE_NOT_FOUND) return std::wstring();
  const size_t separator = key.subkey.rfind(L'\\');
  if (separator == std::wstring::npos) return std::nullopt;
  const RegKey parent =
      RegKey::Open(key.root, key.subkey.substr(0, separator), KEY_QUERY_VALUE, view);
  if (!parent)
    return parent.error() == ERROR_FILE_NOT_FOUND ? std::optional(std::wstring()) : std::nullopt;
  const auto name = GetRealKeyName(parent.get());
  if (!name) return std::nullopt;
  return Concat(*name, key.subkey.substr(separator));
}

}  // namespace

KeyProtection GetKeyProtection(const RuleKey& key, RegView view) {
  if (IsListed(PathInHive(key))) return KeyProtection::kProtected;
  const auto real_name = FindRealKeyName(key, view);
  if (!real_name) return KeyProtection::kUnknown;
  return !real_name->empty() && IsListed(RealPathInHive(*real_name)) ? KeyProtection::kProtected
                                                                     : KeyProtection::kNone;
}

}  // namespace zjunksweep

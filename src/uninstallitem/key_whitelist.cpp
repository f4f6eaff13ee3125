#include "uninstallitem/key_whitelist.h"

#include <algorithm>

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

// Under HKEY_USERS, the first element is the hive.
std::wstring_view PathInHive(const RuleKey& key) {
  if (key.root != HKEY_USERS) return key.subkey;
  const auto halves = SplitAtFirst(key.subkey, L'\\');
  return halves ? halves->after : std::wstring_view();
}

}  // namespace

bool IsWhitelistedKey(const RuleKey& key) {
  const std::wstring_view path = PathInHive(key);
  return path.empty() || std::ranges::any_of(kResidualKeyWhitelist, [&](std::wstring_view member) {
           return EqualsNoCase(member, path);
         });
}

}  // namespace zjunksweep

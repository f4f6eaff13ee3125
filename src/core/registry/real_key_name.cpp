#include "core/registry/real_key_name.h"

#include <winternl.h>

#include <algorithm>
#include <vector>

#include "core/files/path_text.h"
#include "core/platform/modules.h"
#include "core/platform/unique_resource.h"
#include "core/platform/wow64.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// Windows XP's advapi32 has no call that tells a key's name, so the kernel's is found at run time.
// Unlike the key's own query, this asks for no access to the key.
using QueryObjectFunction = NTSTATUS(NTAPI*)(HANDLE object, int information_class,
                                             void* information, ULONG size, ULONG* result_size);
constexpr int kObjectNameInformation = 1;
constexpr size_t kUsualAnswerSize = 256;
constexpr std::wstring_view kUsersHive = L"\\REGISTRY\\USER\\";
constexpr std::wstring_view kClassesSuffix = L"_Classes";
constexpr std::wstring_view kUserClassesKey = L"\\Software\\Classes";
constexpr std::wstring_view kMachineHive = L"\\REGISTRY\\MACHINE\\";
// The machine's classes below HKEY_LOCAL_MACHINE: a 32-bit program on a 64-bit system may see them
// under the second name.
constexpr std::wstring_view kMachineClassesKeys[] = {L"SOFTWARE\\Classes",
                                                     L"SOFTWARE\\Wow6432Node\\Classes"};

// Sets the calling thread's impersonation aside while it lives.
class ScopedProcessToken {
 public:
  ScopedProcessToken() {
    if (OpenThreadToken(GetCurrentThread(), TOKEN_IMPERSONATE, TRUE, impersonated_.put()))
      SetThreadToken(nullptr, nullptr);
  }
  ScopedProcessToken(const ScopedProcessToken&) = delete;
  ScopedProcessToken& operator=(const ScopedProcessToken&) = delete;
  ~ScopedProcessToken() {
    if (impersonated_) SetThreadToken(nullptr, impersonated_.get());
  }

 private:
  UniqueHandle impersonated_;
};

// That of the process's user, whatever token the thread has: HKEY_CURRENT_USER is that hive, while
// the system answers for the thread's token.
std::wstring GetCurrentUserHiveName() {
  UniqueKey user;
  {
    const ScopedProcessToken process_token;
    if (RegOpenCurrentUser(KEY_QUERY_VALUE, user.put()) != ERROR_SUCCESS) return {};
  }
  return GetRealKeyName(user.get()).value_or(L"");
}

// The hive of the user that `path` names below `root`, without the classes' suffix. Empty for a
// root that holds no user's hive.
std::wstring GetUserHiveName(HKEY root, std::wstring_view path) {
  if (root == HKEY_CURRENT_USER) return GetCurrentUserHiveName();
  std::wstring_view user = path.substr(0, path.find(L'\\'));
  if (EndsWithNoCase(user, kClassesSuffix)) user.remove_suffix(kClassesSuffix.size());
  return user.empty() ? L"" : Concat(kUsersHive, user);
}

bool IsMachineClassesPath(std::wstring_view path) {
  return std::ranges::any_of(kMachineClassesKeys, [&](std::wstring_view classes) {
    return IsSameOrInside(path, classes);
  });
}

// The trees in which a key that `path` names below `root` must lie to be changed, or none for a
// root whose keys only the system and administrators may link. Below HKEY_CURRENT_USER and
// HKEY_USERS these are the hives of the user that the path names. HKEY_CLASSES_ROOT merges the
// current user's classes, so a key named through it, or in the machine's classes that it shows,
// must lie in the machine's classes or in the current user's.
std::optional<std::vector<std::wstring>> GetTreesToChangeIn(HKEY root, std::wstring_view path) {
  if (root == HKEY_CURRENT_USER || root == HKEY_USERS) {
    const std::wstring hive = GetUserHiveName(root, path);
    if (hive.empty()) return std::vector<std::wstring>{};
    return std::vector{hive, Concat(hive, kClassesSuffix)};
  }
  if (root != HKEY_CLASSES_ROOT && (root != HKEY_LOCAL_MACHINE || !IsMachineClassesPath(path)))
    return std::nullopt;
  std::vector<std::wstring> trees;
  for (const std::wstring_view classes : kMachineClassesKeys)
    trees.push_back(Concat(kMachineHive, classes));
  if (const std::wstring user = GetUserHiveName(HKEY_CURRENT_USER, {}); !user.empty()) {
    trees.push_back(Concat(user, kClassesSuffix));
    trees.push_back(Concat(user, kUserClassesKey));
  }
  return trees;
}

bool LiesInOneOf(HKEY key, const std::vector<std::wstring>& trees) {
  const auto name = GetRealKeyName(key);
  return name && std::ranges::any_of(
                     trees, [&](const std::wstring& tree) { return IsSameOrInside(*name, tree); });
}

// The roots below which real names lie, and the roots that open them.
struct RealNameRoot {
  std::wstring_view prefix;
  HKEY root;
};
const RealNameRoot kRealNameRoots[] = {{kMachineHive, HKEY_LOCAL_MACHINE},
                                       {kUsersHive, HKEY_USERS}};

// Without redirection, so that a real name opens as what it says.
RegView GetRealNameView() { return IsWow64() ? RegView::k64Bit : RegView::kDefault; }

RegKey KeepIfNamed(RegKey key, std::wstring_view real_name) {
  return !key || HasRealName(key.get(), real_name) ? std::move(key) : RegKey::Refused();
}

}  // namespace

bool IsSameRealName(std::wstring_view a, std::wstring_view b) { return EqualsNoCase(a, b); }

bool HasRealName(HKEY key, std::wstring_view real_name) {
  const auto name = GetRealKeyName(key);
  return name && IsSameRealName(*name, real_name);
}

RegKey OpenKeyByRealName(const std::wstring& real_name, REGSAM access) {
  for (const auto& [prefix, root] : kRealNameRoots) {
    if (!StartsWithNoCase(real_name, prefix) || real_name.size() == prefix.size()) continue;
    const std::wstring path = real_name.substr(prefix.size());
    return KeepIfNamed(RegKey::Open(root, path, access, GetRealNameView()), real_name);
  }
  return RegKey::Refused(ERROR_INVALID_NAME);
}

RegKey CreateKeyByRealName(const std::wstring& real_name, REGSAM access,
                           const MayMakeBelow& may_make) {
  RegKey key = OpenKeyByRealName(real_name, access);
  const size_t end = real_name.rfind(L'\\');
  if (key.error() != ERROR_FILE_NOT_FOUND || end == std::wstring::npos) return key;
  const RegKey parent =
      CreateKeyByRealName(real_name.substr(0, end), KEY_CREATE_SUB_KEY | READ_CONTROL, may_make);
  if (!parent) return RegKey::Refused(parent.error());
  if (may_make && !may_make(parent.get())) return RegKey::Refused();
  return KeepIfNamed(
      RegKey::Create(parent.get(), real_name.substr(end + 1), access, GetRealNameView()),
      real_name);
}

RegKey ReopenKey(HKEY key, REGSAM access) {
  return RegKey::Open(key, L"", access, RegView::kDefault, REG_OPTION_OPEN_LINK);
}

bool LiesInUsersHive(HKEY key) {
  const auto name = GetRealKeyName(key);
  return !name || IsInUsersHive(*name);
}

bool IsInUsersHive(std::wstring_view real_name) { return StartsWithNoCase(real_name, kUsersHive); }

std::optional<std::wstring> GetRealKeyName(HKEY key) {
  static const auto query_object =
      FindExport<QueryObjectFunction>(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject");
  if (query_object == nullptr) return std::nullopt;
  // A counted text that points behind itself.
  std::vector<ULONG> answer(kUsualAnswerSize);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const ULONG capacity = answer.size() * sizeof(ULONG);
    ULONG size = 0;
    if (NT_SUCCESS(query_object(key, kObjectNameInformation, answer.data(), capacity, &size))) {
      const auto* name = reinterpret_cast<const UNICODE_STRING*>(answer.data());
      return std::wstring(name->Buffer, name->Length / sizeof(wchar_t));
    }
    if (size <= capacity) break;
    answer.resize(size / sizeof(ULONG) + 1);
  }
  return std::nullopt;
}

RegKey OpenKeyToChange(HKEY root, const std::wstring& path, REGSAM access, RegView view,
                       DWORD options) {
  RegKey key = RegKey::Open(root, path, access, view, options);
  if (!key) return key;
  const auto trees = GetTreesToChangeIn(root, path);
  return !trees || LiesInOneOf(key.get(), *trees) ? std::move(key) : RegKey::Refused();
}

RegKey CreateKeyToChange(HKEY root, const std::wstring& path, REGSAM access, RegView view) {
  for (size_t end = path.size();;) {
    const bool is_whole = end == path.size();
    RegKey existing =
        OpenKeyToChange(root, path.substr(0, end), is_whole ? access : KEY_CREATE_SUB_KEY, view);
    if (existing.error() != ERROR_FILE_NOT_FOUND) {
      if (!existing || is_whole) return existing;
      return RegKey::Create(existing.get(), path.substr(end + 1), access, view);
    }
    end = end == 0 ? std::wstring::npos : path.rfind(L'\\', end - 1);
    if (end == std::wstring::npos) return RegKey::Create(root, path, access, view);
  }
}

}  // namespace zjunksweep

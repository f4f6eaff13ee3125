#include "core/registry/real_key_name.h"

#include <winternl.h>

#include <vector>

#include "core/files/path_text.h"
#include "core/platform/modules.h"
#include "core/platform/unique_resource.h"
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

// The hive of the user that `path` names below `root`, without the classes' suffix. Empty for a
// root that holds no user's hive.
std::wstring GetUserHiveName(HKEY root, std::wstring_view path) {
  if (root == HKEY_CURRENT_USER) {
    UniqueKey user;
    if (RegOpenCurrentUser(KEY_QUERY_VALUE, user.put()) != ERROR_SUCCESS) return {};
    return GetRealKeyName(user.get()).value_or(L"");
  }
  std::wstring_view user = path.substr(0, path.find(L'\\'));
  if (EndsWithNoCase(user, kClassesSuffix)) user.remove_suffix(kClassesSuffix.size());
  return user.empty() ? L"" : Concat(kUsersHive, user);
}

bool IsInUserHives(HKEY key, const std::wstring& hive) {
  const auto name = GetRealKeyName(key);
  return !hive.empty() && name &&
         (IsSameOrInside(*name, hive) || IsSameOrInside(*name, Concat(hive, kClassesSuffix)));
}

}  // namespace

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
  if (!key || (root != HKEY_CURRENT_USER && root != HKEY_USERS)) return key;
  return IsInUserHives(key.get(), GetUserHiveName(root, path)) ? std::move(key) : RegKey::Refused();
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

#include "core/registry/user_key_rights.h"

#include <optional>

#include "core/platform/unelevated_token.h"
#include "core/platform/unique_resource.h"
#include "core/registry/key_access.h"
#include "core/registry/real_key_name.h"

namespace zjunksweep {
namespace {

constexpr SECURITY_INFORMATION kDescribed =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
constexpr REGSAM kAsked = READ_CONTROL | KEY_ENUMERATE_SUB_KEYS;

bool IsGranted(HANDLE token, HKEY key, ACCESS_MASK wanted) {
  auto descriptor = ReadKeySecurity(key, kDescribed);
  if (!descriptor) return false;
  const auto rights = GetGrantedRights(token, descriptor->data(),
                                       {KEY_READ, KEY_WRITE, KEY_EXECUTE, KEY_ALL_ACCESS});
  return rights && (*rights & wanted) == wanted;
}

// Each key is opened as itself, so a link is asked about as a key of its own, as it is removed.
bool MayDeleteTree(HANDLE token, const RegKey& key, RegView view, int levels) {
  if (!IsGranted(token, key.get(), DELETE)) return false;
  if (levels == 0) return true;
  bool may_delete = true;
  const bool is_listed = key.EnumSubKeys([&](const std::wstring& name) {
    const RegKey subkey = RegKey::Open(key.get(), name, kAsked, view, REG_OPTION_OPEN_LINK);
    // One that is gone since it was listed needs nothing.
    may_delete = subkey ? MayDeleteTree(token, subkey, view, levels - 1)
                        : subkey.error() == ERROR_FILE_NOT_FOUND;
    return may_delete;
  });
  return is_listed && may_delete;
}

}  // namespace

bool MayUserChangeKey(HKEY root, const std::wstring& path, RegView view, UserKeyChange change) {
  const bool is_tree = change == UserKeyChange::kRemoveTree;
  const RegKey key = OpenKeyToChange(root, path, kAsked, view, is_tree ? REG_OPTION_OPEN_LINK : 0);
  // A missing key needs nothing. One of a user's root that cannot be asked stays; below other roots
  // the change itself finds out.
  if (!key) {
    return key.error() == ERROR_FILE_NOT_FOUND || (root != HKEY_CURRENT_USER && root != HKEY_USERS);
  }
  return MayUserChangeHeldKey(key, view, change);
}

bool MayUserChangeHeldKey(const RegKey& key, RegView view, UserKeyChange change) {
  if (!key) return false;
  if (!LiesInUsersHive(key.get())) return true;
  const RegKey asked = ReopenKey(key.get(), kAsked);
  const UniqueHandle token = OpenUnelevatedToken();
  if (!asked || !token) return false;
  return change == UserKeyChange::kRemoveTree
             ? MayDeleteTree(token.get(), asked, view, kMaxKeyDepth)
             : IsGranted(token.get(), asked.get(), KEY_SET_VALUE);
}

bool MayUserDo(HKEY key, ACCESS_MASK wanted) {
  if (!LiesInUsersHive(key)) return true;
  const UniqueHandle token = OpenUnelevatedToken();
  return token && IsGranted(token.get(), key, wanted);
}

}  // namespace zjunksweep

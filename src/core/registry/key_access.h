// Getting at keys whose access lists are in the way.
#pragma once

#include "core/platform/win32.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/unique_resource.h"
#include "core/registry/reg_key.h"

namespace zjunksweep {

// Windows allows no deeper tree; walks stop here whatever the registry claims.
inline constexpr int kMaxKeyDepth = 512;

// For reading, in the default view. A key whose access list denies that is opened with the backup
// privilege, where the token that the thread acts with holds it, and as `OpenKeyToChange` does, so
// that no link of the user's leads there; otherwise it stays refused. No access list is changed.
RegKey RegOpenKeyForBackupRead(HKEY root, const std::wstring& path);
std::optional<RegValue> RegReadValueForBackupRead(HKEY root, const std::wstring& path,
                                                  const std::wstring& name);

// Those parts of the key's own descriptor, self-relative. Nothing when the key may not be asked.
std::optional<std::string> ReadKeySecurity(HKEY key, SECURITY_INFORMATION parts);
// The key's own access list, in a self-relative descriptor that `WriteKeyAccessList` takes. Nothing
// when the key may not be asked.
std::optional<std::string> ReadKeyAccessList(HKEY key);
// The key needs WRITE_DAC.
bool WriteKeyAccessList(HKEY key, const std::string& descriptor);

// Owned by Administrators, with full access for them and for LocalSystem.
UniqueLocal<PSECURITY_DESCRIPTOR> BuildAdminSystemFullAccessSD();

// Gives every key below this one that access list. A link in the tree gets it itself, and what it
// leads to stays as it is. A subkey that cannot be opened or changed ends the whole walk.
void GrantKeyTreeFullAccess(HKEY key, RegView view = RegView::kDefault);

// The access list that a key had, and the key, held open to give it back.
struct FormerAccessList {
  RegKey key;
  std::string descriptor;
};

// Told a key's path below the root and the access list that it has, before the list is replaced.
// False keeps the key as it is, and ends the take-over there.
using KeepAccessList = std::function<bool(const std::wstring& path, const std::string& descriptor)>;

// Where a tree may be taken over. Outside the users' hives alone, what a user may not change there
// stays so: taken over and removed, it could be made anew by the user, as its owner.
enum class TakeOver { kAnywhere, kOutsideUsersHives };

// Gives a key tree to Administrators and LocalSystem for as long as it lives: the key and all below
// it get the access list above, as far as the process may set them. The key is opened as
// `OpenKeyToChange` does, and itself when it is a link. At the end every key that is still there
// gets back the list that it had. Failures show when the tree is used.
class KeyTreeTakeOver {
 public:
  KeyTreeTakeOver(HKEY root, const std::wstring& path, RegView view,
                  TakeOver where = TakeOver::kAnywhere, const KeepAccessList& keep = {});
  // The same for the tree of a key that is held open, whose path `keep` is told as `path`.
  KeyTreeTakeOver(const RegKey& key, const std::wstring& path, RegView view, TakeOver where,
                  const KeepAccessList& keep = {});
  KeyTreeTakeOver(const KeyTreeTakeOver&) = delete;
  KeyTreeTakeOver& operator=(const KeyTreeTakeOver&) = delete;
  ~KeyTreeTakeOver();

 private:
  // `name` below `parent` is the tree's key, and `top` the path that `keep` is told of it.
  void TakeOverTree(HKEY parent, const std::wstring& name, const std::wstring& top, RegView view,
                    const KeepAccessList& keep);

  std::vector<FormerAccessList> former_;
};

}  // namespace zjunksweep

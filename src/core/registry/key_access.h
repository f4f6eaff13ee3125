// Getting at keys whose access lists are in the way.
#pragma once

#include "core/platform/win32.h"

#include <optional>
#include <string>

#include "core/platform/unique_resource.h"
#include "core/registry/reg_key.h"

namespace zjunksweep {

// Windows allows no deeper tree; walks stop here whatever the registry claims.
inline constexpr int kMaxKeyDepth = 512;

// Drops the deny entries, and gives Administrators and LocalSystem full access and Users read
// access. `object_name` is in the form of the security functions, such as "MACHINE\Software".
bool ResetRegistryObjectDacl(std::wstring object_name);
bool ResetRegistryKeyDacl(HKEY root, const std::wstring& path);

// In the default view; a key that denies reading gets its access list reset first.
RegKey RegOpenKeyForReadWithAclRepair(HKEY root, const std::wstring& path);
std::optional<RegValue> RegReadValueWithAclRepair(HKEY root, const std::wstring& path,
                                                  const std::wstring& name);

// Owned by Administrators, with full access for them and for LocalSystem.
UniqueLocal<PSECURITY_DESCRIPTOR> BuildAdminSystemFullAccessSD();

// Gives every key below this one that access list. The first subkey that refuses ends its level.
void GrantKeyTreeFullAccess(HKEY key, RegView view = RegView::kDefault);

// The same for the key itself and all below it. Failures show when the tree is used.
void TakeOverKeyTree(HKEY root, const std::wstring& path, RegView view);

}  // namespace zjunksweep

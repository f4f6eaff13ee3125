#include "uninstallitem/residual_item.h"

#include <shlwapi.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/files/file_status.h"
#include "core/files/normal_path.h"
#include "core/files/path_text.h"
#include "core/files/shared_places.h"
#include "core/files/user_access.h"
#include "core/log/log.h"
#include "core/platform/dll_edge.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "uninstallitem/leftover_keys.h"
#include "uninstallitem/main_folder.h"
#include "uninstallitem/rule_key_path.h"

namespace zjunksweep {
namespace {

const wchar_t* TextOrNull(const std::wstring& text) {
  return text.empty() ? nullptr : text.c_str();
}

// False, with the path as it was, when it has no marker or would name a shared place, or one that
// the user could not clean (`is_users_to_clean`) when the folder is the user's text.
bool ReplaceMarker(std::wstring& path, std::wstring_view folder, bool is_users,
                   bool (*is_users_to_clean)(const std::wstring& path)) {
  if (!path.starts_with(kInstallPathMarker)) return false;
  std::wstring replaced = Concat(folder, path.substr(kInstallPathMarker.size()));
  if (!CanBeProgramsOwn(replaced) || (is_users && !is_users_to_clean(replaced))) return false;
  path = std::move(replaced);
  return true;
}

// A machine of either kind of program may hold it, in either view.
constexpr RegView kKernelKeyViews[] = {RegView::k64Bit, RegView::k32Bit};

// The merged classes are looked for in each of their halves as well.
std::vector<RuleKey> GetKernelKeyPlaces(const RuleKey& key) {
  if (key.root != HKEY_CLASSES_ROOT) return {key};
  const std::wstring classes = Concat(L"Software\\Classes\\", key.subkey);
  return {key, {HKEY_LOCAL_MACHINE, classes}, {HKEY_CURRENT_USER, classes}};
}

// In both tests, only "not found" tells that something is missing.
bool IsKeyOrValuePresent(const RuleKey& place, const std::wstring& value_name, RegView view) {
  const RegKey key = RegKey::Open(place.root, place.subkey, KEY_READ, view);
  if (!key) return key.error() != ERROR_FILE_NOT_FOUND;
  return value_name.empty() || key.Read(value_name) || GetLastError() != ERROR_FILE_NOT_FOUND;
}

// A key under a root that we do not know cannot be looked for.
bool IsKernelKeyPresent(const RuleKey& key, const std::wstring& value_name) {
  if (key.root == nullptr) return true;
  return std::ranges::any_of(GetKernelKeyPlaces(key), [&](const RuleKey& place) {
    return std::ranges::any_of(kKernelKeyViews, [&](RegView view) {
      return IsKeyOrValuePresent(place, value_name, view);
    });
  });
}

// The marker and a name that is not a full path stand for the main folder.
std::wstring KernelFilePath(const std::wstring& main_folder, const std::wstring& file) {
  if (file.starts_with(kInstallPathMarker))
    return Concat(main_folder, file.substr(kInstallPathMarker.size()));
  const bool is_full_path = (file.size() > 2 && file[1] == L':') || IsAbsolutePath(file);
  return is_full_path ? file : Concat(main_folder, L"\\", file);
}

bool IsKernelFilePresent(const std::wstring& main_folder, const std::wstring& file) {
  const std::wstring path = KernelFilePath(main_folder, file);
  if (!IsAbsolutePath(path) || path.size() >= MAX_PATH) return true;
  return !IsPathKnownMissing(path);
}

// Only an existing folder that may be a program's own tells where the program's files would be.
bool IsProgramsFolder(const std::wstring& folder) {
  return IsAbsolutePath(folder) && folder.size() < MAX_PATH && CanBeProgramsOwn(folder) &&
         !IsPathKnownMissing(folder) && !IsExistingFile(folder);
}

}  // namespace

void ZResidualItemIml::Locate(const std::wstring& install_info) {
  CalcMainDir(RegView::k64Bit);
  if (!IsMainDirIn(install_info)) CalcMainDir(RegView::k32Bit);
  ExpandInstallPath();
}

void ZResidualItemIml::CalcMainDir(RegView view) {
  view_ = view;
  for (const auto* rules : {&record_.install_path_rules, &record_.uninstall_rules}) {
    for (const RegKeyRule& rule : *rules) {
      if (auto folder = ReadMainFolder(rule, view)) {
        record_.main_folder = std::move(*folder);
        const auto key = SplitRuleRegPath(rule.key_path);
        is_users_main_folder_ = !key || key->root != HKEY_LOCAL_MACHINE;
        ZLOG(kInfo) << L"**** Calc MainDir Success! **** " << record_.main_folder;
        return;
      }
    }
  }
  record_.main_folder.clear();
  ZLOG(kInfo) << L"**** Calc MainDir Failed! **** " << record_.soft_name;
}

// The host may hold the registry's text as it stands, with its variables.
bool ZResidualItemIml::IsMainDirIn(const std::wstring& install_info) const {
  const std::wstring& folder = record_.main_folder;
  return !folder.empty() &&
         (ContainsNoCase(install_info, folder) ||
          ContainsNoCase(ExpandEnvironmentInView(install_info, view_, VariableSource::kProcess),
                         folder));
}

// A path that keeps its marker is not absolute, and so names nothing. A main folder that the user's
// programs may have named is the user's to empty only where the user could delete.
void ZResidualItemIml::ExpandInstallPath() {
  if (!CanBeProgramsOwn(record_.main_folder)) return;
  if (is_users_main_folder_ && !CanUserDeleteIn(record_.main_folder)) return;
  for (ExtendFileRule& rule : record_.extend_files) {
    const auto base = CutTrailingPathElements(rule.strip_count, record_.main_folder);
    rule.from_main_folder =
        base &&
        ReplaceMarker(rule.path, *base, is_users_main_folder_ || rule.is_users, CanUserDeleteIn);
    rule.is_users = rule.is_users || (rule.from_main_folder && is_users_main_folder_);
  }
  // These go themselves.
  for (std::wstring& folder : record_.delete_folders)
    ReplaceMarker(folder, record_.main_folder, is_users_main_folder_, MayUserRemove);
}

bool ZResidualItemIml::IsGone() const {
  if (record_.main_folder.empty()) {
    ZLOG(kInfo) << L"******* MainDir is Empty! ******* ";
    return false;
  }
  if (!IsProgramsFolder(record_.main_folder)) {
    ZLOG(kInfo) << L"******* MainDir is no program's folder! ******* " << record_.main_folder;
    return false;
  }
  if (record_.kernel_keys.empty() && record_.kernel_files.empty()) {
    ZLOG(kInfo) << L"******* Kernel RegKey And Files is Empty! ******* ";
    return false;
  }
  for (const KeyValueRule& rule : record_.kernel_keys) {
    const auto key = SplitRuleRegPath(rule.key_path);
    if (key && IsKernelKeyPresent(*key, rule.value_name)) {
      ZLOG(kInfo) << L"******* RegKey is Existing! ******* " << key->subkey;
      return false;
    }
  }
  if (!record_.users_kernel_files.empty()) {
    ZLOG(kInfo) << L"******* Main Files are Existing! ******* " << record_.users_kernel_files[0];
    return false;
  }
  for (const std::wstring& file : record_.kernel_files) {
    if (IsKernelFilePresent(record_.main_folder, file)) {
      ZLOG(kInfo) << L"******* Main Files are Existing! ******* " << file;
      return false;
    }
  }
  ZLOG(kInfo) << L"******* Finish Uninstall and Can Delete Files! ******* " << record_.soft_name;
  return true;
}

BOOL ZResidualItemIml::IsResidual() {
  return GuardEdge(FALSE, [&] { return IsGone(); });
}

uint32_t ZResidualItemIml::ScanResidual() {
  if (leftovers_.files.count() == 0) GuardEdge([&] { leftovers_ = ScanLeftovers(record_); });
  return leftovers_.files.kilobytes();
}

uint32_t ZResidualItemIml::GetFileCount() {
  ScanResidual();
  return leftovers_.files.count();
}

BOOL ZResidualItemIml::Clean() {
  return GuardEdge(FALSE, [&] {
    failed_ = {};
    if (!IsGone()) return FALSE;
    CleanLeftovers(leftovers_, stopped_, failed_);
    CleanReg(record_.delete_keys, view_, failed_);
    return TRUE;
  });
}

int32_t ZResidualItemIml::GetSoftId() { return StrToIntW(record_.soft_id.c_str()); }

const wchar_t* ZResidualItemIml::GetMainDir() { return TextOrNull(record_.main_folder); }

const wchar_t* ZResidualItemIml::GetName() { return TextOrNull(record_.soft_name); }

void ZResidualItemIml::Destroy(uint32_t flags) {
  constexpr uint32_t kFreeMemory = 1;
  if ((flags & kFreeMemory) != 0) {
    delete this;
  } else {
    std::destroy_at(this);
  }
}

}  // namespace zjunksweep

#include "core/files/shared_places.h"

#include <shlobj.h>

#include <algorithm>
#include <optional>

#include "core/files/drives.h"
#include "core/files/file_identity.h"
#include "core/files/link_watch.h"
#include "core/files/normal_path.h"
#include "core/files/path_text.h"
#include "core/files/special_folder_table.h"
#include "core/platform/environment.h"
#include "core/platform/unique_resource.h"
#include "core/platform/wow64.h"
#include "core/registry/reg_key.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kProfileList[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
// Values of the list itself that name the folders of all profiles, of the default one and of the
// public one.
constexpr const wchar_t* kProfileListFolders[] = {L"ProfilesDirectory", L"Default", L"Public"};
// Windows XP names the default and the all-users profile inside "ProfilesDirectory" instead.
constexpr const wchar_t* kProfileNamesInDirectory[] = {L"DefaultUserProfile", L"AllUsersProfile"};

// The user's folders that the shell keeps beside the special folders.
constexpr int kUserFolderCsidls[] = {CSIDL_FAVORITES, CSIDL_MYPICTURES, CSIDL_MYMUSIC,
                                     CSIDL_MYVIDEO};
// Those that Windows XP does not have.
constexpr GUID kUserKnownFolders[] = {
    {0x374de290, 0x123f, 0x4565, {0x91, 0x64, 0x39, 0xc4, 0x92, 0x5e, 0x46, 0x7b}},  // Downloads
    {0x4c5c32ff, 0xbb9d, 0x43b0, {0xb5, 0xb4, 0x2d, 0x72, 0xe5, 0x4e, 0xaa, 0xa4}},  // Saved Games
    {0x56784854, 0xc6cb, 0x462b, {0x81, 0x69, 0x88, 0xe3, 0x50, 0xac, 0xb8, 0x82}},  // Contacts
    {0xbfb9d5e0, 0xc6a9, 0x404c, {0xb2, 0xb2, 0xae, 0x6d, 0xb6, 0xaf, 0x49, 0x68}},  // Links
    {0x7d1d3a04, 0xdebb, 0x4115, {0x95, 0xcf, 0x2f, 0x29, 0xda, 0x29, 0x20, 0xda}},  // Searches
};

std::wstring ReadFolderText(const RegKey& key, const std::wstring& name) {
  const auto value = key.Read(name);
  return value && value->IsText() ? ExpandEnvironment(value->Text(), VariableSource::kMachine)
                                  : L"";
}

}  // namespace

SharedPlaces::SharedPlaces() {
  for (const std::wstring& folder : GetSpecialFolderTable().paths()) AddPlace(folder);
  AddUserFolders();
  AddPlace(GetShellFolder(CSIDL_PROGRAM_FILES_COMMON));
  if (IsWow64()) AddPlace(GetMachineValue(L"CommonProgramW6432"));
  AddProfiles();

  for (const std::wstring& place : places_) {
    for (std::wstring_view folder = place; !folder.empty(); folder = FolderAbove(folder)) {
      if (const auto identity = GetFolderIdentity(std::wstring(folder)))
        identities_.insert(*identity);
    }
  }
  for (const std::wstring& drive : GetFixedDrives()) {
    if (const auto identity = GetFolderIdentity(drive)) identities_.insert(*identity);
  }
}

void SharedPlaces::AddPlace(std::wstring_view path) {
  if (auto normal = NormalizePath(path)) places_.push_back(std::move(*normal));
}

void SharedPlaces::AddUserFolders() {
  for (const int csidl : kUserFolderCsidls) AddPlace(GetShellFolder(csidl));
  for (const GUID& id : kUserKnownFolders) AddPlace(GetKnownFolder(id));
}

void SharedPlaces::AddProfiles() {
  const RegKey list = RegKey::Open(HKEY_LOCAL_MACHINE, kProfileList);
  for (const wchar_t* name : kProfileListFolders) AddPlace(ReadFolderText(list, name));
  const std::wstring profiles = ReadFolderText(list, L"ProfilesDirectory");
  for (const wchar_t* name : kProfileNamesInDirectory) {
    const std::wstring profile = ReadFolderText(list, name);
    if (!profiles.empty() && !profile.empty()) AddPlace(AppendPathName(profiles, profile));
  }
  const auto own_profile = NormalizePath(GetShellFolder(CSIDL_PROFILE));
  list.EnumSubKeys([&](const std::wstring& sid) {
    const std::wstring folder = ReadFolderText(RegKey::Open(list.get(), sid), L"ProfileImagePath");
    AddPlace(folder);
    const auto normal = NormalizePath(folder);
    if (normal && !(own_profile && EqualsNoCase(*normal, *own_profile))) {
      if (const auto identity = GetFolderIdentity(*normal))
        other_profile_identities_.insert(*identity);
      other_profiles_.push_back(*normal);
    }
    return true;
  });
}

bool SharedPlaces::IsSharedPath(std::wstring_view path) const {
  const auto normal = NormalizePath(path);
  if (!normal) return false;
  if (IsRootPath(*normal)) return true;
  return std::ranges::any_of(
      places_, [&](const std::wstring& place) { return IsSameOrInside(place, *normal); });
}

bool SharedPlaces::IsNamedInOtherUsersProfile(std::wstring_view path) const {
  const auto normal = NormalizePath(path);
  return normal && std::ranges::any_of(other_profiles_, [&](const std::wstring& profile) {
           return IsSameOrInside(*normal, profile);
         });
}

bool SharedPlaces::IsInOtherUsersProfile(std::wstring_view path) const {
  const auto normal = NormalizePath(path);
  if (!normal) return false;
  if (IsNamedInOtherUsersProfile(*normal)) return true;
  if (other_profile_identities_.empty()) return false;
  // A link on the way, as "C:\Documents and Settings" is, may lead there under another name.
  for (std::wstring_view folder = *normal; !folder.empty(); folder = FolderAbove(folder)) {
    const auto identity = GetFolderIdentity(std::wstring(folder));
    if (identity && other_profile_identities_.contains(*identity)) return true;
  }
  return false;
}

bool SharedPlaces::LeadsToSharedPlace(const std::wstring& path) const {
  const auto identity = GetFolderIdentity(path);
  return identity && identities_.contains(*identity);
}

const SharedPlaces& GetSharedPlaces() {
  static const SharedPlaces places;
  return places;
}

bool CanBeProgramsOwn(std::wstring_view path) {
  const auto normal = NormalizePath(path);
  const SharedPlaces& shared = GetSharedPlaces();
  return normal && !shared.IsSharedPath(*normal) && !shared.LeadsToSharedPlace(*normal) &&
         !shared.IsInOtherUsersProfile(*normal);
}

}  // namespace zjunksweep

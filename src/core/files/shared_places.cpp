#include "core/files/shared_places.h"

#include <shlobj.h>

#include <algorithm>
#include <optional>

#include "core/files/drives.h"
#include "core/files/link_watch.h"
#include "core/files/normal_path.h"
#include "core/files/path_text.h"
#include "core/files/special_folder_table.h"
#include "core/platform/environment.h"
#include "core/platform/unique_resource.h"
#include "core/platform/wow64.h"
#include "core/registry/reg_key.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kProfileList[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
// Values of the list itself that name the folders of all profiles, of the default one and of the
// public one.
constexpr const wchar_t* kProfileListFolders[] = {L"ProfilesDirectory", L"Default", L"Public"};

// The same for every path that opens the folder.
std::optional<std::array<DWORD, 3>> GetFolderIdentity(const std::wstring& path) {
  const UniqueHandle folder(
      CreateFileW(path.c_str(), 0, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!folder || !GetFileInformationByHandle(folder.get(), &info)) return std::nullopt;
  return std::array{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

std::wstring ReadFolderText(const RegKey& key, const std::wstring& name) {
  const auto value = key.Read(name);
  return value && value->IsText() ? ExpandEnvironment(value->Text()) : L"";
}

}  // namespace

SharedPlaces::SharedPlaces() {
  for (const std::wstring& folder : GetSpecialFolderTable().paths()) AddPlace(folder);
  AddPlace(GetShellFolder(CSIDL_PROGRAM_FILES_COMMON));
  if (IsWow64()) AddPlace(GetEnvironmentValue(L"CommonProgramW6432"));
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

void SharedPlaces::AddProfiles() {
  const RegKey list = RegKey::Open(HKEY_LOCAL_MACHINE, kProfileList);
  for (const wchar_t* name : kProfileListFolders) AddPlace(ReadFolderText(list, name));
  list.EnumSubKeys([&](const std::wstring& sid) {
    AddPlace(ReadFolderText(RegKey::Open(list.get(), sid), L"ProfileImagePath"));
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

bool SharedPlaces::LeadsToSharedPlace(const std::wstring& path) const {
  const auto identity = GetFolderIdentity(path);
  return identity && identities_.contains(*identity);
}

const SharedPlaces& GetSharedPlaces() {
  static const SharedPlaces places;
  return places;
}

}  // namespace zjunksweep

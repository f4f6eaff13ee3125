#include "core/files/special_folder_table.h"

#include "core/platform/win32.h"

#include <shlobj.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/files/normal_path.h"
#include "core/files/path_text.h"
#include "core/platform/environment.h"
#include "core/platform/wow64.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

// Rule files spell these names, the parenthesis included.
constexpr std::wstring_view kSystem = L"SYSTEM)";
constexpr std::wstring_view kProgramFiles = L"PROGRAM_FILES";
constexpr std::wstring_view kWindows = L"WINDOWS";

constexpr struct {
  std::wstring_view name;
  int csidl;
} kShellFolders[] = {
    {L"DESKTOPDIRECTORY", CSIDL_DESKTOPDIRECTORY},
    {L"COMMON_DESKTOPDIRECTORY", CSIDL_COMMON_DESKTOPDIRECTORY},
    {L"STARTMENU", CSIDL_STARTMENU},
    {L"PROGRAMS", CSIDL_PROGRAMS},
    {L"STARTUP", CSIDL_STARTUP},
    {L"MYDOCUMENTS", CSIDL_PERSONAL},
    {L"COMMON_DOCUMENTS", CSIDL_COMMON_DOCUMENTS},
    {L"DRIVES", CSIDL_DRIVES},
    {L"PROFILE", CSIDL_PROFILE},
    {L"COMMON_STARTMENU", CSIDL_COMMON_STARTMENU},
    {L"COMMON_PROGRAMS", CSIDL_COMMON_PROGRAMS},
    {L"COMMON_STARTUP", CSIDL_COMMON_STARTUP},
    {L"APPDATA", CSIDL_APPDATA},
    {L"COMMON_APPDATA", CSIDL_COMMON_APPDATA},
    {L"LOCAL_APPDATA", CSIDL_LOCAL_APPDATA},
    {kWindows, CSIDL_WINDOWS},
    {kSystem, CSIDL_SYSTEM},
    {kProgramFiles, CSIDL_PROGRAM_FILES},
};

// Normalised. The process's own values are among them: keeping one folder too many costs nothing.
const std::vector<std::wstring>& GetTempFolders() {
  static const std::vector<std::wstring> folders = [] {
    std::array<wchar_t, MAX_PATH + 1> buffer{};
    const DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    const std::wstring candidates[] = {
        length < buffer.size() ? std::wstring(buffer.data(), length) : std::wstring(),
        GetEnvironmentValue(L"TEMP"),
        GetEnvironmentValue(L"TMP"),
        GetMachineValue(L"TEMP"),
        GetMachineValue(L"TMP"),
        AppendPathName(GetWindowsFolder(), L"Temp"),
    };
    std::vector<std::wstring> normal_paths;
    for (const std::wstring& candidate : candidates) {
      if (auto normal = NormalizePath(candidate)) normal_paths.push_back(std::move(*normal));
    }
    return normal_paths;
  }();
  return folders;
}

}  // namespace

void SpecialFolderTable::Fill() {
  for (const auto& [name, csidl] : kShellFolders) AddFolder(name, csidl);
  // The shell gives the user of a terminal server the user's own.
  AddPath(kWindows, GetWindowsFolder());
  if (IsWow64()) {
    AddProgramFilesW6432();
    AddFolder(kSystem, CSIDL_SYSTEMX86);
  }
}

void SpecialFolderTable::AddFolder(std::wstring_view name, int csidl) {
  AddPath(name, GetShellFolder(csidl));
}

void SpecialFolderTable::AddProgramFilesW6432() {
  AddPath(kProgramFiles, GetMachineValue(L"ProgramW6432"));
}

void SpecialFolderTable::AddPath(std::wstring_view name, std::wstring_view path) {
  if (const auto normal = NormalizePath(path)) paths_by_name_.emplace(name, *normal);
}

bool SpecialFolderTable::IsSpecialFolderPath(std::wstring_view path,
                                             std::span<const std::wstring> accepted_names) const {
  constexpr size_t kRootLength = 3;
  if (path.size() <= kRootLength) return true;
  const auto normal = NormalizePath(path);
  if (!normal) return false;
  if (PathRootLength(*normal) != 0 && IsRootPath(*normal)) return true;
  const auto entry = std::ranges::find_if(
      paths_by_name_, [&](const auto& known) { return EqualsNoCase(known.second, *normal); });
  return entry != paths_by_name_.end() &&
         std::ranges::none_of(accepted_names, [&](const std::wstring& name) {
           return EqualsNoCase(name, entry->first);
         });
}

const SpecialFolderTable& GetSpecialFolderTable() {
  static const SpecialFolderTable table;
  return table;
}

bool IsKeptFolder(std::wstring_view path) {
  if (GetSpecialFolderTable().IsSpecialFolderPath(path)) return true;
  const auto normal = NormalizePath(path);
  return normal && std::ranges::any_of(GetTempFolders(), [&](const std::wstring& folder) {
           return EqualsNoCase(folder, *normal);
         });
}

std::optional<std::wstring> NormalizeOrdinaryPath(std::wstring_view path) {
  auto normal = NormalizePath(path);
  if (!normal || IsRootPath(*normal) || GetSpecialFolderTable().IsSpecialFolderPath(*normal))
    return std::nullopt;
  return normal;
}

}  // namespace zjunksweep

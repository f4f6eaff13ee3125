#include "reg_clean/checks/file_presence.h"

#include "core/platform/win32.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/files/file_status.h"
#include "core/files/path_text.h"
#include "core/log/log.h"
#include "core/platform/environment.h"
#include "core/platform/wow64.h"
#include "core/text/ascii.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "core/threads/critical_section.h"

namespace zjunksweep {
namespace {

// Two engines may scan at the same time.
struct FileTestCache {
  CriticalSection lock;
  std::map<std::tuple<RegView, FileTestMode, VariableSource, std::wstring>, bool> is_missing;
  // By the drive's letter, from 'a'.
  std::array<std::optional<bool>, 26> is_drive_undecided;
};

FileTestCache& GetFileTestCache() {
  static FileTestCache cache;
  return cache;
}

bool IsNetworkPath(std::wstring_view path) { return path.size() > 2 && path.starts_with(L"\\\\"); }

bool IsFullPath(std::wstring_view path) {
  return PathRootLength(path) != 0 && path.substr(PathRootLength(path)).starts_with(L'\\');
}

bool HasScheme(std::wstring_view text) { return text.find(L"://") != std::wstring_view::npos; }

// What cannot be looked at gets the attributes that pass every test.
DWORD GetFileAttributes(const std::wstring& path) {
  constexpr DWORD kUnknown = FILE_ATTRIBUTE_DIRECTORY;
  if (IsNetworkPath(path)) {
    ZLOG(kWarning) << LR"(reg::CRegistryData::GetFileAttributes->start with \\, file: )" << path;
    return kUnknown;
  }
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES && path.size() >= MAX_PATH && IsFullPath(path)) {
    attributes = GetFileAttributesW(Concat(LR"(\\?\)", path).c_str());
  }
  const DWORD error = GetLastError();
  const bool is_unknown =
      attributes == INVALID_FILE_ATTRIBUTES && (IsDeniedError(error) || error == ERROR_NOT_READY);
  return is_unknown ? kUnknown : attributes;
}

// A drive that is not there for this process, not ready, removable or another machine's cannot
// tell that a file is gone: the program may be back with the drive. An elevated process does not
// see the drives that the user mapped.
bool IsOnUndecidedDrive(std::wstring_view path) {
  for (const std::wstring_view prefix : {L"\\\\?\\", L"\\??\\", L"\\\\.\\"}) {
    if (path.starts_with(prefix)) path.remove_prefix(prefix.size());
  }
  if (path.size() < 2 || !IsAsciiLetter(path[0]) || path[1] != L':') return false;
  auto& known = GetFileTestCache().is_drive_undecided[ToLowerAscii(path[0]) - L'a'];
  if (!known) known = !IsDriveThatTells(path[0]);
  return *known;
}

DWORD GetNativeFileAttributes(const std::wstring& path) {
  if (!IsWow64()) return INVALID_FILE_ATTRIBUTES;
  const ScopedNoFsRedirection native_view;
  return GetFileAttributes(path);
}

bool Exists(DWORD attributes) { return attributes != INVALID_FILE_ATTRIBUTES; }

bool FileExistsAnyView(const std::wstring& path, RegView view) {
  if (Exists(GetFileAttributes(path)) || Exists(GetNativeFileAttributes(path))) return true;
  if (!IsWow64() || view != RegView::kEither) return false;
  const std::wstring lower = ToLowerCopy(path);
  const std::wstring redirected = ReplaceAll(lower, L"\\windows\\system32", L"\\windows\\syswow64");
  return redirected != lower && Exists(GetFileAttributes(redirected));
}

bool FolderExistsAnyView(std::wstring path) {
  if (!path.empty() && IsSeparator(path.back())) path.pop_back();
  DWORD attributes = GetFileAttributes(path);
  if (!Exists(attributes)) attributes = GetNativeFileAttributes(path);
  return Exists(attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Finds the usual forms of a text with one query.
bool QuickFileExists(std::wstring_view text, VariableSource source) {
  constexpr size_t kShortestText = 3;
  if (text.size() < kShortestText) return false;
  if (const auto opened = SplitAtFirst(text, L'"')) {
    if (const auto quoted = SplitAtFirst(opened->after, L'"')) text = quoted->before;
  }
  std::wstring path = ExpandEnvironment(std::wstring(text.substr(0, text.find(L','))), source);
  if (path.find(L'\\') == std::wstring::npos) path = Concat(GetSystemFolder(), L"\\", path);
  return Exists(GetFileAttributes(path));
}

// To this 32-bit process the two variables name the 32-bit folders, whoever wrote the text.
std::optional<std::wstring> FindInProgramFolders(const std::wstring& text, RegView view,
                                                 VariableSource source) {
  static constexpr struct {
    std::wstring_view variable, native, redirected;
  } kFolders[] = {
      {L"%programfiles%", L"%ProgramW6432%", L"%programfiles(x86)%"},
      {L"%commonprogramfiles%", L"%CommonProgramW6432%", L"%commonprogramfiles(x86)%"},
  };
  if (!IsWow64() || view == RegView::kDefault) return std::nullopt;
  const std::wstring lower = ToLowerCopy(text);
  for (const auto& [variable, native, redirected] : kFolders) {
    if (lower.find(variable) == std::wstring::npos) continue;
    std::wstring path = ExpandEnvironment(
        ReplaceAll(lower, variable, view == RegView::k32Bit ? redirected : native), source);
    if (Exists(GetNativeFileAttributes(path))) return path;
  }
  return std::nullopt;
}

// Nothing when the text is relative, and in neither the system nor the Windows folder.
std::optional<std::wstring> ResolveFileText(std::wstring_view text, RegView view,
                                            VariableSource source) {
  const std::wstring bare(Trim(ReplaceAll(text, L"\"", L""), kBlanks));
  if (bare.empty()) return std::nullopt;
  if (auto path = FindInProgramFolders(bare, view, source)) return path;

  std::wstring expanded = ExpandEnvironment(bare, source);
  if (IsFullPath(expanded) || IsNetworkPath(expanded) || HasScheme(expanded)) return expanded;
  for (const std::wstring& folder : {GetSystemFolder(), GetWindowsFolder()}) {
    if (folder.empty()) break;
    std::wstring path = AppendPathName(folder, expanded);
    if (FileExistsAnyView(path, view) || FolderExistsAnyView(path)) return path;
  }
  return std::nullopt;
}

// True when the file is missing.
bool CheckFileSlow(std::wstring_view text, RegView view, FileTestMode mode, VariableSource source) {
  constexpr std::wstring_view kFileScheme = L"file:///";
  constexpr size_t kLongestText = 650;
  if (StartsWithNoCase(text, kFileScheme)) text.remove_prefix(kFileScheme.size());
  if (HasScheme(text) || text.size() > kLongestText) return false;

  const std::wstring path(
      Trim(ResolveFileText(text, view, source).value_or(std::wstring(text)), kBlanks));
  if (path.empty()) return false;
  if (mode != FileTestMode::kFolder && FileExistsAnyView(path, view)) return false;
  if (mode != FileTestMode::kFile && FolderExistsAnyView(path)) return false;
  return !IsOnUndecidedDrive(path);
}

}  // namespace

bool IsFileMissing(const std::wstring& text, const RegScanLocation& where, FileTestMode mode) {
  if (text.empty()) return true;
  auto& [lock, is_missing, is_drive_undecided] = GetFileTestCache();
  const ScopedLock locked(lock);
  const auto is_missing_with = [&](VariableSource source) {
    std::tuple question(where.view, mode, source, ToLowerCopy(text));
    if (const auto known = is_missing.find(question); known != is_missing.end())
      return known->second;
    const bool answer = !HoldsVariable(ExpandEnvironment(text, source)) &&
                        !QuickFileExists(text, source) &&
                        CheckFileSlow(text, where.view, mode, source);
    is_missing.emplace(std::move(question), answer);
    return answer;
  };
  // Without a variable the hive makes no difference, nor where the user's values are the
  // machine's.
  if (text.find(L'%') == std::wstring::npos) return is_missing_with(VariableSource::kProcess);
  const std::vector<VariableSource> sources = GetVariableSources(where);
  if (sources.size() > 1 && FindUsersValues(text).empty())
    return is_missing_with(VariableSource::kMachine);
  return std::ranges::all_of(sources, is_missing_with);
}

void ForgetFileTests() {
  auto& [lock, is_missing, is_drive_undecided] = GetFileTestCache();
  const ScopedLock locked(lock);
  is_missing.clear();
  is_drive_undecided = {};
}

std::optional<std::wstring> GetPathInShellFolder(int csidl, const std::wstring& name) {
  std::wstring path = GetShellFolder(csidl);
  if (path.empty() || path.size() + 1 + name.size() >= MAX_PATH) return std::nullopt;
  path.resize(MAX_PATH);
  if (!PathAppendW(path.data(), name.c_str())) return std::nullopt;
  return std::wstring(TrimAtNul(path));
}

bool MenuFolderExists(const std::wstring& relative_path, const RegScanLocation& where) {
  const auto is_in = [&](int csidl) {
    const auto path = GetPathInShellFolder(csidl, relative_path);
    return !path || !IsFileMissing(*path, where, FileTestMode::kFolder);
  };
  return relative_path.empty() || is_in(CSIDL_PROGRAMS) || is_in(CSIDL_COMMON_PROGRAMS);
}

std::vector<VariableSource> GetVariableSources(const RegScanLocation& where) {
  if (where.root == HKEY_LOCAL_MACHINE || where.root == HKEY_CLASSES_ROOT)
    return {VariableSource::kMachine, VariableSource::kProcess};
  return {VariableSource::kProcess};
}

}  // namespace zjunksweep

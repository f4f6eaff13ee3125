#include "core/platform/modules.h"

#include <vector>

#include "core/files/path_text.h"
#include "core/platform/clock.h"
#include "core/platform/environment.h"
#include "core/platform/system_text.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// Only places that administrators control: PATH is the user's to extend, and the modules run in
// an elevated process.
std::vector<std::wstring> GetModuleSearchFolders() {
  return {
      GetModuleFolder(nullptr),
      QuerySystemText([](wchar_t* buffer, DWORD size) { return GetDllDirectoryW(size, buffer); }),
      GetSystemFolder(),
      AppendPathName(GetWindowsFolder(), L"system"),
      GetWindowsFolder(),
  };
}

// A module's imports come from its own folder and the system's, never from the current directory
// or along PATH. Where the system lacks that search (Windows XP, and Vista or 7 without the update
// that added it), the module's own folder at least comes first.
DWORD GetModuleSearchFlags() {
  const bool has_search_flags =
      FindExport<void*>(GetModuleHandleW(L"kernel32.dll"), "AddDllDirectory") != nullptr;
  return has_search_flags ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                          : LOAD_WITH_ALTERED_SEARCH_PATH;
}

}  // namespace

HMODULE ThisModule() {
  static const char marker = 0;
  HMODULE module = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      &marker, &module);
  return module;
}

std::wstring GetModulePath(HMODULE module) {
  return QuerySystemText(
      [&](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(module, buffer, size); });
}

std::wstring GetModuleFolder(HMODULE module) { return GetParentFolder(GetModulePath(module)); }

UniqueModule LoadModule(const std::wstring& path) {
  if (IsAbsolutePath(path))
    return UniqueModule(LoadLibraryExW(path.c_str(), nullptr, GetModuleSearchFlags()));
  SetLastError(ERROR_MOD_NOT_FOUND);
  return {};
}

UniqueModule LoadSystemModule(std::wstring_view name) {
  return LoadModule(AppendPathName(GetSystemFolder(), name));
}

UniqueModule LoadModuleBySearch(std::wstring_view relative_path) {
  for (const std::wstring& folder : GetModuleSearchFolders()) {
    if (UniqueModule module = LoadModule(AppendPathName(folder, relative_path))) return module;
  }
  return {};
}

std::optional<uint64_t> GetFileVersion(const std::wstring& path) {
  DWORD unused = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &unused);
  if (size == 0) return std::nullopt;
  std::vector<char> resource(size);
  void* block = nullptr;
  UINT block_size = 0;
  if (!GetFileVersionInfoW(path.c_str(), 0, size, resource.data()) ||
      !VerQueryValueW(resource.data(), L"\\", &block, &block_size)) {
    return std::nullopt;
  }
  if (block_size < sizeof(VS_FIXEDFILEINFO)) return 0;
  const auto* info = static_cast<const VS_FIXEDFILEINFO*>(block);
  return MakeUInt64(info->dwFileVersionMS, info->dwFileVersionLS);
}

}  // namespace zjunksweep

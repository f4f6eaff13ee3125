#include "core/platform/environment.h"

#include "core/platform/win32.h"

#include <shlobj.h>

#include <algorithm>

#include "core/files/path_text.h"
#include "core/platform/modules.h"
#include "core/platform/system_text.h"
#include "core/platform/unique_resource.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {

std::wstring ExpandEnvironment(const std::wstring& text) {
  if (text.find(L'%') == std::wstring::npos) return text;
  // The length that this call returns counts the terminator.
  const std::wstring expanded = QuerySystemText([&](wchar_t* buffer, DWORD size) {
    return ExpandEnvironmentStringsW(text.c_str(), buffer, size);
  });
  return expanded.empty() ? text : std::wstring(TrimAtNul(expanded));
}

std::wstring GetEnvironmentValue(const std::wstring& name) {
  return QuerySystemText([&](wchar_t* buffer, DWORD size) {
    return GetEnvironmentVariableW(name.c_str(), buffer, size);
  });
}

std::wstring GetSystemFolder() { return QuerySystemText(GetSystemDirectoryW); }

std::wstring GetWindowsFolder() { return QuerySystemText(GetWindowsDirectoryW); }

std::wstring GetShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  return SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE) ? path : L"";
}

std::wstring GetKnownFolder(const GUID& id) {
  using GetKnownFolderPath = HRESULT(WINAPI*)(const GUID&, DWORD, HANDLE, wchar_t**);
  constexpr DWORD kDontVerify = 0x4000;
  static const auto get_path =
      FindExport<GetKnownFolderPath>(GetModuleHandleW(L"shell32.dll"), "SHGetKnownFolderPath");
  UniqueResource<wchar_t*, CoTaskMemFree> path;
  if (get_path == nullptr || FAILED(get_path(id, kDontVerify, nullptr, path.put()))) return L"";
  return path.get();
}

std::wstring ExpandLeadingVariable(std::wstring_view path) {
  const auto token = FindPercentToken(path);
  if (!token || !token->prefix.empty()) return std::wstring(path);
  const std::wstring value = EqualsNoCase(token->name, L"ravo_install")
                                 ? GetModuleFolder(nullptr)
                                 : GetEnvironmentValue(std::wstring(token->name));
  if (value.empty()) return std::wstring(path);
  return AppendPathName(value, token->suffix.substr(std::min<size_t>(1, token->suffix.size())));
}

std::wstring ExpandPathVariable(std::wstring_view path) {
  return EqualsNoCase(path, L"%ravo_enum%") ? std::wstring() : ExpandLeadingVariable(path);
}

}  // namespace zjunksweep

#include "core/files/ini_file.h"

#include "core/platform/win32.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "core/files/path_text.h"
#include "core/platform/system_text.h"
#include "core/registry/reg_key.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kIniFileMapping[] =
    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\IniFileMapping";

std::optional<std::wstring> ReadTarget(const RegKey& key, const std::wstring& name) {
  const auto value = key.Read(name);
  return value && value->IsText() ? std::optional(value->Text()) : std::nullopt;
}

// The most particular mapping holds: the key's, then its section's, then the file's.
std::optional<std::wstring> FindMappingTarget(const RegKey& file, RegView view,
                                              const std::wstring& section,
                                              const std::wstring& key) {
  if (const RegKey keys = RegKey::Open(file.get(), section, KEY_READ, view)) {
    if (auto target = ReadTarget(keys, key)) return target;
    if (auto target = ReadTarget(keys, L"")) return target;
  }
  if (auto target = ReadTarget(file, section)) return target;
  return ReadTarget(file, L"");
}

// Marks such as "#" or "!" stand before the hive's name, as in "#USR:Control Panel\Desktop".
bool IsUsersTarget(std::wstring_view target) {
  return StartsWithNoCase(TrimLeft(target, L"!#@"), L"USR:");
}

}  // namespace

bool IsMappedToUsersHive(const std::wstring& path, const std::wstring& section,
                         const std::wstring& key) {
  const std::wstring mapping = Concat(kIniFileMapping, L"\\", GetFileNameOfPath(path));
  return std::ranges::any_of(
      std::initializer_list{RegView::k32Bit, RegView::k64Bit}, [&](RegView view) {
        const RegKey file = RegKey::Open(HKEY_LOCAL_MACHINE, mapping, KEY_READ, view);
        const auto target = file ? FindMappingTarget(file, view, section, key) : std::nullopt;
        return target && IsUsersTarget(*target);
      });
}

std::wstring ReadIniText(const std::wstring& path, const wchar_t* section, const wchar_t* key) {
  if (!IsAbsolutePath(path)) return {};
  return QuerySystemText([&](wchar_t* buffer, DWORD size) {
    return GetPrivateProfileStringW(section, key, L"", buffer, size, path.c_str());
  });
}

void WriteIniText(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                  const std::wstring& value) {
  WritePrivateProfileStringW(section, key, value.c_str(), path.c_str());
}

}  // namespace zjunksweep

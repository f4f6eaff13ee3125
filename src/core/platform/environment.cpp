#include "core/platform/environment.h"

#include "core/platform/win32.h"

#include <shlobj.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/files/path_text.h"
#include "core/platform/modules.h"
#include "core/platform/system_text.h"
#include "core/platform/unique_resource.h"
#include "core/platform/wow64.h"
#include "core/registry/reg_key.h"
#include "core/text/ascii.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {

namespace {

using Variables = std::unordered_map<std::wstring, std::wstring, HashNoCase, EqualNoCase>;

constexpr wchar_t kCurrentVersion[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr wchar_t kProfileList[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
constexpr wchar_t kSystemEnvironment[] =
    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Like the system's expansion: a name without a value stays, and its closing sign may open the
// next name. `value_of` gives a name's value, or null when it has none.
template <typename ValueOf>
std::wstring ExpandBy(std::wstring_view text, const ValueOf& value_of) {
  std::wstring expanded;
  for (size_t position = 0;;) {
    const auto token = FindPercentToken(text, position);
    if (!token) return expanded.append(text.substr(position));
    const size_t closing = text.size() - token->suffix.size() - 1;
    expanded.append(text.substr(position, token->prefix.size() - position));
    const std::wstring* value = token->name.empty() ? nullptr : value_of(token->name);
    if (value == nullptr) {
      expanded.append(L"%").append(token->name);
      position = closing;
    } else {
      expanded.append(*value);
      position = closing + 1;
    }
  }
}

std::wstring ExpandWith(std::wstring_view text, const Variables& variables) {
  return ExpandBy(text, [&](std::wstring_view name) -> const std::wstring* {
    const auto value = variables.find(std::wstring(name));
    return value == variables.end() ? nullptr : &value->second;
  });
}

bool IsMachinesValue(std::wstring_view value, std::wstring_view machine) {
  return !machine.empty() && EqualsNoCase(TrimRight(value, L"\\"), TrimRight(machine, L"\\"));
}

class MachineVariables {
 public:
  MachineVariables() {
    const std::wstring windows = QuerySystemText(GetSystemWindowsDirectoryW);
    Add(L"SystemRoot", windows);
    Add(L"windir", windows);
    if (PathRootLength(windows) != 0) Add(L"SystemDrive", TrimRight(windows.substr(0, 2), L"\\"));
    AddProgramFolders();
    AddProfiles();
    AddHive();
  }

  const Variables& values() const { return values_; }

 private:
  void Add(std::wstring_view name, std::wstring_view value) {
    if (!value.empty()) values_.try_emplace(std::wstring(name), value);
  }

  // A text of the machine's hive may itself hold the machine's variables.
  void AddText(std::wstring_view name, const RegKey& key, const std::wstring& value_name) {
    const auto value = key.Read(value_name);
    if (value && value->IsText()) Add(name, ExpandWith(value->Text(), values_));
  }

  // As the system sets them for a process of this kind: a 32-bit process on 64-bit Windows sees
  // the 32-bit folders under the plain names, and the 64-bit ones under the "W6432" names.
  void AddProgramFolders() {
    const RegKey own = RegKey::Open(HKEY_LOCAL_MACHINE, kCurrentVersion);
    AddText(L"ProgramFiles", own, L"ProgramFilesDir");
    AddText(L"CommonProgramFiles", own, L"CommonFilesDir");
    if (!IsWow64()) return;
    AddText(L"ProgramFiles(x86)", own, L"ProgramFilesDir (x86)");
    AddText(L"CommonProgramFiles(x86)", own, L"CommonFilesDir (x86)");
    const RegKey native =
        RegKey::Open(HKEY_LOCAL_MACHINE, kCurrentVersion, KEY_READ, RegView::k64Bit);
    AddText(L"ProgramW6432", native, L"ProgramW6432Dir");
    AddText(L"ProgramW6432", native, L"ProgramFilesDir");
    AddText(L"CommonProgramW6432", native, L"CommonW6432Dir");
    AddText(L"CommonProgramW6432", native, L"CommonFilesDir");
  }

  // Windows XP names the all-users profile inside the profiles' folder.
  void AddProfiles() {
    const RegKey list = RegKey::Open(HKEY_LOCAL_MACHINE, kProfileList);
    AddText(L"ProgramData", list, L"ProgramData");
    AddText(L"ALLUSERSPROFILE", list, L"ProgramData");
    AddText(L"PUBLIC", list, L"Public");
    const auto profiles = list.Read(L"ProfilesDirectory");
    const auto all_users = list.Read(L"AllUsersProfile");
    if (profiles && profiles->IsText() && all_users && all_users->IsText() &&
        !all_users->Text().empty()) {
      Add(L"ALLUSERSPROFILE",
          AppendPathName(ExpandWith(profiles->Text(), values_), all_users->Text()));
    }
  }

  // What the system gives no process by its own calls, such as TEMP, Path or ComSpec. An
  // expandable text may name another in any order, so each round resolves one more step.
  void AddHive() {
    std::vector<std::pair<std::wstring, RegValue>> texts;
    RegKey::Open(HKEY_LOCAL_MACHINE, kSystemEnvironment)
        .EnumValues([&](const std::wstring& name, const RegValue& value) {
          if (value.IsText() && !values_.contains(name)) texts.emplace_back(name, value);
          return true;
        });
    for (int round = 0; round < 2; ++round) {
      for (const auto& [name, value] : texts) {
        const std::wstring text = value.Text();
        values_.insert_or_assign(name,
                                 value.type == REG_EXPAND_SZ ? ExpandWith(text, values_) : text);
      }
    }
    std::erase_if(values_, [](const auto& variable) { return variable.second.empty(); });
  }

  Variables values_;
};

const Variables& GetMachineVariables() {
  static const MachineVariables variables;
  return variables.values();
}

}  // namespace

std::wstring ExpandEnvironment(const std::wstring& text, VariableSource source) {
  if (text.find(L'%') == std::wstring::npos) return text;
  if (source == VariableSource::kMachine) return ExpandWith(text, GetMachineVariables());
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

std::wstring GetMachineValue(std::wstring_view name) {
  const Variables& variables = GetMachineVariables();
  const auto value = variables.find(std::wstring(name));
  return value == variables.end() ? std::wstring() : value->second;
}

bool HoldsVariable(std::wstring_view text) {
  for (size_t position = 0;;) {
    const auto token = FindPercentToken(text, position);
    if (!token) return false;
    // Not the arguments of a command, such as %1 or %~dp0.
    const std::wstring_view name = token->name;
    if (!name.empty() && !IsAsciiDigit(name.front()) && name.front() != L'~' &&
        name.front() != L'*' && name.find_first_of(L" \t\"") == std::wstring_view::npos) {
      return true;
    }
    position = text.size() - token->suffix.size() - 1;
  }
}

std::wstring GetSystemFolder() { return QuerySystemText(GetSystemDirectoryW); }

std::wstring GetWindowsFolder() { return QuerySystemText(GetSystemWindowsDirectoryW); }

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

std::optional<LeadingVariable> FindLeadingVariable(std::wstring_view path) {
  const auto token = FindPercentToken(path);
  if (!token || !token->prefix.empty()) return std::nullopt;
  const std::wstring_view rest = token->suffix.substr(std::min<size_t>(1, token->suffix.size()));
  if (EqualsNoCase(token->name, L"ravo_install")) {
    std::wstring host = GetModuleFolder(nullptr);
    if (host.empty()) return std::nullopt;
    return LeadingVariable{std::move(host), rest};
  }
  const std::wstring name(token->name);
  std::wstring value = GetEnvironmentValue(name);
  if (value.empty()) return std::nullopt;
  const bool is_users = !IsMachinesValue(value, GetMachineValue(name));
  return LeadingVariable{std::move(value), rest, is_users};
}

std::vector<std::wstring> FindUsersValues(std::wstring_view text) {
  std::vector<std::wstring> users_values;
  std::wstring value;
  ExpandBy(text, [&](std::wstring_view name) -> const std::wstring* {
    value = GetEnvironmentValue(std::wstring(name));
    const std::wstring machine = GetMachineValue(name);
    if (value.empty() ? !machine.empty() : !IsMachinesValue(value, machine))
      users_values.push_back(value);
    return value.empty() ? nullptr : &value;
  });
  return users_values;
}

std::wstring ExpandLeadingVariable(std::wstring_view path) {
  const auto variable = FindLeadingVariable(path);
  return variable ? AppendPathName(variable->value, variable->rest) : std::wstring(path);
}

std::wstring ExpandPathVariable(std::wstring_view path) {
  return EqualsNoCase(path, L"%ravo_enum%") ? std::wstring() : ExpandLeadingVariable(path);
}

}  // namespace zjunksweep

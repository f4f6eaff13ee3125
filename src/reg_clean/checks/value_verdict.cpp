#include "reg_clean/checks/value_verdict.h"

#include "core/platform/win32.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "core/files/command_line.h"
#include "core/files/file_status.h"
#include "core/files/path_text.h"
#include "core/platform/environment.h"
#include "core/platform/wow64.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "reg_clean/checks/key_contents.h"
#include "reg_clean/checks/walk.h"
#include "reg_clean/value_text.h"

namespace zjunksweep {
namespace {

// The two backslashes with which a network path begins stay.
std::wstring CollapseBackslashes(std::wstring_view command) {
  const size_t second = command.starts_with(L'"') ? 2 : 1;
  std::wstring collapsed;
  for (const wchar_t c : command) {
    if (c != L'\\' || !collapsed.ends_with(L'\\') || collapsed.size() == second) collapsed += c;
  }
  return collapsed;
}

bool IsAnyOfNoCase(std::wstring_view text, std::initializer_list<std::wstring_view> names) {
  return std::ranges::any_of(names, [text](auto name) { return EqualsNoCase(text, name); });
}

// The first word, the first two, and so on up to the whole command.
std::vector<std::wstring> ListWordPrefixes(const std::wstring& command) {
  std::vector<std::wstring> prefixes;
  for (size_t end = 0; end != std::wstring::npos;) {
    end = command.find(L' ', end + 1);
    prefixes.push_back(command.substr(0, end));
  }
  return prefixes;
}

// The shell finds a program by its bare name also where the machine's or the user's App Paths, in
// either view, name it.
bool IsInAppPaths(const std::wstring& program) {
  constexpr std::wstring_view kAppPaths =
      LR"(Software\Microsoft\Windows\CurrentVersion\App Paths\)";
  const bool has_extension = program.find(L'.') != std::wstring::npos;
  RegScanLocation entry{.key_path =
                            Concat(kAppPaths, program, has_extension ? L"" : L".exe", L"\\")};
  for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    entry.root = root;
    for (const RegView view : ListViews(ScannerViews::kBoth)) {
      entry.view = view;
      const std::wstring path = GetValuePathResolved(entry);
      if (!path.empty() && !IsFileMissing(path, entry, FileTestMode::kFile)) return true;
    }
  }
  return false;
}

// A 64-bit program's folders along PATH are the native ones.
bool IsAlongPath(const std::wstring& folders, const std::wstring& program, RegView view) {
  const auto search = [&] {
    return SearchPathW(folders.c_str(), program.c_str(), L".exe", 0, nullptr, nullptr) != 0;
  };
  if (search()) return true;
  if (!IsWow64() || view == RegView::k32Bit || view == RegView::kDefault) return false;
  const ScopedNoFsRedirection native_view;
  return search();
}

// A program may be named without its extension, and without its folder if that is along PATH or
// in App Paths.
bool IsProgramMissing(const std::wstring& program, const RegScanLocation& where) {
  if (!IsFileMissing(program, where, FileTestMode::kFile) ||
      !IsFileMissing(program + L".exe", where, FileTestMode::kFile)) {
    return false;
  }
  if (program.find_first_of(kSeparators) != std::wstring::npos) return true;
  const bool is_along_path =
      std::ranges::any_of(GetVariableSources(where), [&](VariableSource source) {
        const std::wstring folders = source == VariableSource::kMachine
                                         ? GetMachineValue(L"Path")
                                         : GetEnvironmentValue(L"PATH");
        return IsAlongPath(folders, program, where.view);
      });
  return !is_along_path && !IsInAppPaths(program);
}

// The path of a program that is not in quotes may end at any blank. A beginning that is a folder
// with each of the values, such as the "C:\Program Files" of "C:\Program Files (x86)", is none.
bool IsUnquotedProgramMissing(const std::wstring& command, const RegScanLocation& where) {
  if (command.starts_with(L'"')) return true;
  const auto is_folder = [&](const std::wstring& prefix) {
    return std::ranges::all_of(GetVariableSources(where), [&](VariableSource source) {
      return IsExistingFolder(ExpandEnvironment(prefix, source));
    });
  };
  return std::ranges::all_of(ListWordPrefixes(command), [&](const std::wstring& prefix) {
    return IsFileMissing(prefix, where, FileTestMode::kFile) || is_folder(prefix);
  });
}

bool IsCommandFileMissing(const std::wstring& command, const RegScanLocation& where) {
  const auto program = GetFirstArgument(command);
  if (!program ||
      IsAnyOfNoCase(*program, {L"msiexec", L"msiexec.exe", L"rundll32", L"rundll32.exe"})) {
    return false;
  }
  const auto names_file = [&](VariableSource source) {
    return GetFilePathFromCommandLine(command, source).has_value();
  };
  return IsFileMissing(command, where, FileTestMode::kFile) && IsProgramMissing(*program, where) &&
         IsUnquotedProgramMissing(command, where) &&
         std::ranges::none_of(GetVariableSources(where), names_file);
}

}  // namespace

TestedText ReadTestedText(const RegScanLocation& value) {
  constexpr size_t kLargestData = 780 * sizeof(wchar_t);
  RegKey unjudged;
  const auto read = OpenKeyForReading(value, unjudged).Read(value.value_name);
  if (!read) {
    return {GetLastError() == ERROR_FILE_NOT_FOUND ? Verdict::kNoValue : Verdict::kUndecided};
  }
  if (!read->IsText()) return {Verdict::kNotText};
  if (read->data.size() > kLargestData) return {Verdict::kUndecided};
  return {Verdict::kPresent, read->Text()};
}

TestedText CheckValueFile(const CRegistryData& owner, const RegScanLocation& value,
                          FileSource source, FileTestMode mode) {
  TestedText file = source == FileSource::kData ? ReadTestedText(value)
                                                : TestedText{Verdict::kPresent, value.value_name};
  if (file.verdict != Verdict::kPresent || EndsWithNoCase(file.text, L"\\sharemediacpl.cpl")) {
    return file;
  }
  if (IsFileMissing(file.text, value, mode)) {
    file.verdict = Verdict::kMissing;
  } else {
    owner.NoteFileIsPresent(value);
  }
  return file;
}

TestedText CheckCommandFile(const RegScanLocation& value) {
  TestedText read = ReadTestedText(value);
  if (read.verdict != Verdict::kPresent) return read;
  std::wstring command = CollapseBackslashes(Trim(read.text, kBlanks));
  if (command.empty()) return {Verdict::kNoValue};
  if (command.size() > MAX_PATH) return {Verdict::kUndecided};
  const bool is_missing = IsCommandFileMissing(command, value);
  return {is_missing ? Verdict::kMissing : Verdict::kPresent, std::move(command)};
}

bool IsVerbCommandMissing(const std::wstring& command, const RegScanLocation& where) {
  const auto is_missing = [&](const std::wstring& text) {
    return IsFileMissing(text, where, FileTestMode::kFile);
  };
  const auto program = GetFirstArgument(command);
  if (!program || IsAnyOfNoCase(*program, {L"iexplore.exe", L"iexplore", L"%1", L"%2"}))
    return false;
  return is_missing(command.substr(0, command.find(L','))) && IsProgramMissing(*program, where) &&
         std::ranges::all_of(ListWordPrefixes(command), is_missing);
}

bool DefaultValueValid(const RegScanLocation& value) {
  if (!CheckCommandFile(value).is_missing()) return true;
  const std::wstring text = GetValuePathResolved(value);
  return !IsFileMissing(text.substr(0, text.find(L',')), value);
}

bool ValueNameFileValid(const RegScanLocation& value) {
  const std::wstring& name = value.value_name;
  return !IsFileMissing(name, value) || !IsFileMissing(name.substr(0, name.rfind(L'.')), value);
}

}  // namespace zjunksweep

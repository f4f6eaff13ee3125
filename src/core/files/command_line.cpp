#include "core/files/command_line.h"

#include "core/platform/win32.h"

#include <shellapi.h>

#include <algorithm>
#include <string_view>

#include "core/files/file_status.h"
#include "core/files/path_text.h"
#include "core/platform/environment.h"
#include "core/platform/unique_resource.h"
#include "core/text/ascii.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

constexpr std::wstring_view kLongPathPrefix = L"\\\\?\\";
constexpr size_t kLongestExpandedText = MAX_PATH + 127;
// Leaves room for an extension.
constexpr size_t kLongestDrivePath = MAX_PATH - 5;

bool IsPathDelimiterChar(wchar_t c) {
  return c <= kLastAscii && !IsAsciiLetter(c) && !IsAsciiDigit(c);
}

std::wstring FindAfterRundll(const std::wstring& text) {
  constexpr std::wstring_view kRundll = L"rundll";
  const size_t position = ToLowerCopy(text).find(kRundll);
  return position == std::wstring::npos ? std::wstring() : text.substr(position + kRundll.size());
}

// Where the run of backslashes, each with a name behind it, that begins at `position` ends.
size_t SkipPathParts(std::wstring_view text, size_t position) {
  while (position < text.size() && text[position] == L'\\') {
    const size_t end = std::min(text.find_first_of(L"\\/:*?\"<>|", position + 1), text.size());
    if (end == position + 1) break;
    position = end;
  }
  return position;
}

// Empty when there is none.
std::wstring_view FindDrivePathInString(std::wstring_view text) {
  for (size_t start = 0; start < text.size(); ++start) {
    const size_t parts = start + PathRootLength(text.substr(start));
    const size_t end = parts == start ? parts : SkipPathParts(text, parts);
    if (end == parts) continue;
    if (text.substr(0, start).ends_with(kLongPathPrefix)) start -= kLongPathPrefix.size();
    return text.substr(start, end - start);
  }
  return {};
}

std::optional<std::wstring> FindProgramFile(std::wstring_view path) {
  if (IsExistingFile(std::wstring(path))) {
    return std::wstring(path.starts_with(kLongPathPrefix) ? path : TrimRight(path, L" "));
  }
  for (const wchar_t* extension : {L".exe", L".bat", L".com"}) {
    if (std::wstring program = Concat(path, extension); IsExistingFile(program)) return program;
  }
  return std::nullopt;
}

std::optional<std::wstring> ExtractExistingFilePath(const std::wstring& text,
                                                    VariableSource source) {
  const std::wstring expanded = ExpandEnvironment(text, source);
  if (expanded.size() > kLongestExpandedText) return std::nullopt;
  const std::wstring_view path = FindDrivePathInString(expanded);
  if (path.empty() || path.size() > kLongestDrivePath) return std::nullopt;

  const size_t last_backslash = path.rfind(L'\\');
  for (size_t cut = path.size(); cut > last_backslash; --cut) {
    if (cut < path.size() && !IsPathDelimiterChar(path[cut])) continue;
    if (auto file = FindProgramFile(path.substr(0, cut))) return file;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::wstring> GetFirstArgument(const std::wstring& command) {
  // The system would answer with the host's own path.
  if (command.empty()) return std::nullopt;
  int count = 0;
  const UniqueLocal<wchar_t**> arguments(CommandLineToArgvW(command.c_str(), &count));
  if (!arguments || count < 1) return std::nullopt;
  return arguments.get()[0];
}

std::optional<std::wstring> GetFilePathFromCommandLine(const std::wstring& command,
                                                       VariableSource source) {
  auto dll = ExtractExistingFilePath(FindAfterRundll(command), source);
  return dll ? dll : ExtractExistingFilePath(command, source);
}

}  // namespace zjunksweep

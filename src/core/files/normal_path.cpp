/*
 * Brings a path to one spelling, or to nothing where the system could read that spelling as
 * another place. SpellAsSystem takes off a device prefix, has GetFullPathNameW resolve the rest
 * and then tests the result. NormalizePath adds long names to that, and IsRootPath relies on a
 * share's name having no backslash after it.
 */
#include "core/files/normal_path.h"

#include "core/platform/win32.h"

#include <algorithm>

#include "core/files/path_text.h"
#include "core/platform/system_text.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

constexpr std::wstring_view kNetworkPrefix = L"\\\\";

struct UnprefixedPath {
  std::wstring text;
  // Behind "\\?\", which the system's path calls take as it stands.
  bool is_literal = false;
};

UnprefixedPath WithoutDevicePrefix(std::wstring path) {
  constexpr std::wstring_view kLongNetworkPrefix = L"\\\\?\\UNC\\";
  constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
  constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
  // Must come before the shorter prefix, which it also begins with: "\\?\UNC\srv\share" would
  // otherwise become "UNC\srv\share", which is not absolute, in place of "\\srv\share".
  if (StartsWithNoCase(path, kLongNetworkPrefix)) {
    return {Concat(kNetworkPrefix, std::wstring_view(path).substr(kLongNetworkPrefix.size())),
            true};
  }
  if (path.starts_with(kLongPrefix)) return {path.substr(kLongPrefix.size()), true};
  if (path.starts_with(kDevicePrefix)) return {path.substr(kDevicePrefix.size())};
  return {std::move(path)};
}

// Whether the system's path calls would read some element as another name, or the path as a
// stream of a file.
bool HoldsMisreadName(std::wstring_view full_path) {
  if (full_path.find(L':', PathRootLength(full_path)) != std::wstring_view::npos) return true;
  for (size_t end = 1; (end = full_path.find(L'\\', end)) != std::wstring_view::npos; ++end) {
    if (full_path[end - 1] == L'.' || full_path[end - 1] == L' ') return true;
  }
  return full_path.ends_with(L'.') || full_path.ends_with(L' ');
}

// A short name has a tilde, and the system can resolve it only in a path that exists.
std::wstring WithLongNames(const std::wstring& path) {
  // Tries ever shorter heads until one resolves, and stops once no tilde is left in the head. If
  // only the first folder of "C:\PROGRA~1\new\x" exists, the third try resolves "C:\PROGRA~1" and
  // "\new\x" is put back behind it.
  for (size_t end = path.size(); path.find(L'~') < end; end = path.rfind(L'\\', end - 1)) {
    const std::wstring head = path.substr(0, end);
    const std::wstring long_head = QuerySystemText(
        [&](wchar_t* buffer, DWORD size) { return GetLongPathNameW(head.c_str(), buffer, size); });
    if (!long_head.empty()) return long_head + path.substr(end);
  }
  return path;
}

}  // namespace

std::optional<std::wstring> SpellAsSystem(std::wstring_view path) {
  auto [text, is_literal] = WithoutDevicePrefix(std::wstring(TrimAtNul(path)));
  if (!is_literal) text = ReplaceAll(text, L"/", L"\\");
  // IsAbsolutePath wants a separator behind the colon. An empty text also equals its root length,
  // 0, so it is ruled out first.
  if (!text.empty() && text.size() == PathRootLength(text)) text += L'\\';
  if (!IsAbsolutePath(text)) return std::nullopt;
  std::wstring full = QuerySystemText([&](wchar_t* buffer, DWORD size) {
    return GetFullPathNameW(text.c_str(), size, buffer, nullptr);
  });
  full.resize(StripTrailingSeparators(full).size());
  if (!IsAbsolutePath(full) || HoldsMisreadName(full)) return std::nullopt;
  // Behind "\\?\" an element such as ".." is not resolved, so a text that GetFullPathNameW changed
  // would name another place than the caller's path.
  if (is_literal && full != StripTrailingSeparators(text)) return std::nullopt;
  return full;
}

std::optional<std::wstring> NormalizePath(std::wstring_view path) {
  auto spelling = SpellAsSystem(path);
  if (spelling) *spelling = WithLongNames(*spelling);
  return spelling;
}

bool IsRootPath(std::wstring_view normal_path) {
  if (normal_path.starts_with(kNetworkPrefix)) {
    // "\\srv\share" has one backslash behind the prefix and is a root; "\\srv\share\a" has two.
    return std::ranges::count(normal_path.substr(kNetworkPrefix.size()), L'\\') <= 1;
  }
  return normal_path.size() <= PathRootLength(normal_path) + 1;
}

}  // namespace zjunksweep

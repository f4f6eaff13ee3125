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

std::wstring WithoutDevicePrefix(const std::wstring& path) {
  constexpr std::wstring_view kLongNetworkPrefix = L"\\\\?\\UNC\\";
  if (StartsWithNoCase(path, kLongNetworkPrefix)) {
    return Concat(kNetworkPrefix, path.substr(kLongNetworkPrefix.size()));
  }
  for (const std::wstring_view prefix : {L"\\\\?\\", L"\\\\.\\"}) {
    if (path.starts_with(prefix)) return path.substr(prefix.size());
  }
  return path;
}

// A short name has a tilde, and the system can resolve it only in a path that exists.
std::wstring WithLongNames(const std::wstring& path) {
  for (size_t end = path.size(); path.find(L'~') < end; end = path.rfind(L'\\', end - 1)) {
    const std::wstring head = path.substr(0, end);
    const std::wstring long_head = QuerySystemText(
        [&](wchar_t* buffer, DWORD size) { return GetLongPathNameW(head.c_str(), buffer, size); });
    if (!long_head.empty()) return long_head + path.substr(end);
  }
  return path;
}

}  // namespace

std::optional<std::wstring> NormalizePath(std::wstring_view path) {
  std::wstring text = WithoutDevicePrefix(ReplaceAll(TrimAtNul(path), L"/", L"\\"));
  if (!text.empty() && text.size() == PathRootLength(text)) text += L'\\';
  if (!IsAbsolutePath(text)) return std::nullopt;
  text = QuerySystemText([&](wchar_t* buffer, DWORD size) {
    return GetFullPathNameW(text.c_str(), size, buffer, nullptr);
  });
  if (!IsAbsolutePath(text)) return std::nullopt;
  text.resize(TrimRight(text, L"\\. ").size());
  if (text.size() == PathRootLength(text)) text += L'\\';
  return WithLongNames(text);
}

bool IsRootPath(std::wstring_view normal_path) {
  if (normal_path.starts_with(kNetworkPrefix)) {
    return std::ranges::count(normal_path.substr(kNetworkPrefix.size()), L'\\') <= 1;
  }
  return normal_path.size() <= PathRootLength(normal_path) + 1;
}

}  // namespace zjunksweep

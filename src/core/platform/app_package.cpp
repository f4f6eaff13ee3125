#include "core/platform/app_package.h"

#include <vector>

#include "core/files/path_text.h"
#include "core/text/numbers.h"
#include "core/text/regex.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

constexpr std::wstring_view kShortestName = L"X_X.X.X.X_X";
constexpr std::wstring_view kShortestReference = L"@{X_X.X.X.X_X?X}";

std::wstring_view GetPackageFullName(std::wstring_view reference) {
  if (reference.size() < kShortestReference.size()) return {};
  const auto at_brace = SplitAtFirst(reference, L'{');
  const auto at_query = at_brace ? SplitAtFirst(at_brace->after, L'?') : std::nullopt;
  return at_query ? at_query->before : std::wstring_view();
}

// The first field between two underscores that holds a version.
std::wstring ExtractPackageVersion(std::wstring_view name) {
  if (name.size() < kShortestName.size()) return {};
  const Regex version(LR"((\d+\.){3}\d+)", Regex::Case::kIgnored);
  const std::vector<std::wstring> fields = SplitTextAtChar(name, L'_');
  for (size_t i = 1; i + 1 < fields.size(); ++i) {
    if (version.Search(fields[i])) return fields[i];
  }
  return {};
}

std::vector<int32_t> ParsePackageVersion(std::wstring_view version) {
  std::vector<int32_t> numbers;
  for (const std::wstring& part : SplitTextAtChar(version, L'.'))
    numbers.push_back(ParseInt32(part));
  return numbers;
}

}  // namespace

AppPackageAge CompareAppPackageVersion(std::wstring_view folder,
                                       std::wstring_view current_version) {
  const std::wstring own_text = ExtractPackageVersion(PathFileName(folder));
  const std::wstring current_text = ExtractPackageVersion(GetPackageFullName(current_version));
  if (own_text.empty() || current_text.empty()) return AppPackageAge::kNoPackage;
  const std::vector<int32_t> own = ParsePackageVersion(own_text);
  const std::vector<int32_t> current = ParsePackageVersion(current_text);
  return own.size() == current.size() && own < current ? AppPackageAge::kOutdated
                                                       : AppPackageAge::kCurrent;
}

}  // namespace zjunksweep

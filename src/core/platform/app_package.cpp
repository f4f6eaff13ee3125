#include "core/platform/app_package.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "core/files/path_text.h"
#include "core/text/letter_case.h"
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

// A package's full name: its name, version, architecture, resource id and publisher id, joined by
// underscores.
struct PackageName {
  // Also the fields before the version, and the one that ends the name.
  std::vector<std::wstring> fields;
  // The first field between two underscores that holds a version; none when it is 0.
  size_t version = 0;

  bool IsSamePackage(const PackageName& other) const {
    return std::ranges::equal(Name(), other.Name(), EqualNoCase()) &&
           EqualsNoCase(fields.back(), other.fields.back());
  }
  std::span<const std::wstring> Name() const { return std::span(fields).first(version); }
};

PackageName ReadPackageName(std::wstring_view text) {
  if (text.size() < kShortestName.size()) return {};
  const Regex version(LR"((\d+\.){3}\d+)", Regex::Case::kIgnored);
  PackageName name{SplitTextAtChar(text, L'_')};
  for (size_t i = 1; i + 1 < name.fields.size(); ++i) {
    if (version.Search(name.fields[i])) return {std::move(name.fields), i};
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
  const PackageName own_name = ReadPackageName(PathFileName(folder));
  const PackageName current_name = ReadPackageName(GetPackageFullName(current_version));
  if (own_name.version == 0 || current_name.version == 0) return AppPackageAge::kNoPackage;
  if (!own_name.IsSamePackage(current_name)) return AppPackageAge::kCurrent;
  const std::vector<int32_t> own = ParsePackageVersion(own_name.fields[own_name.version]);
  const std::vector<int32_t> current =
      ParsePackageVersion(current_name.fields[current_name.version]);
  return own.size() == current.size() && own < current ? AppPackageAge::kOutdated
                                                       : AppPackageAge::kCurrent;
}

}  // namespace zjunksweep

#include "reg_clean/value_text.h"

#include <optional>

#include "reg_clean/checks/key_contents.h"

namespace zjunksweep {
namespace {

std::wstring TextOf(const std::optional<RegValue>& value) {
  constexpr size_t kLongestText = 4095;
  return value && value->IsText() ? value->Text().substr(0, kLongestText) : std::wstring();
}

}  // namespace

std::wstring ReadRegStringValue(HKEY root, const std::wstring& path, const std::wstring& name,
                                RegView view) {
  return TextOf(RegQueryStringValue(root, path, name, view));
}

std::wstring GetValuePathResolved(const RegScanLocation& location) {
  RegKey unjudged;
  return TextOf(OpenKeyForReading(location, unjudged).Read(location.value_name));
}

}  // namespace zjunksweep

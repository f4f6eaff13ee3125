#include "reg_clean/value_text.h"

namespace zjunksweep {

std::wstring ReadRegStringValue(HKEY root, const std::wstring& path, const std::wstring& name,
                                RegView view) {
  constexpr size_t kLongestText = 4095;
  const auto value = RegQueryStringValue(root, path, name, view);
  return value && value->IsText() ? value->Text().substr(0, kLongestText) : std::wstring();
}

std::wstring GetValuePathResolved(const RegScanLocation& location) {
  return ReadRegStringValue(location.root, location.key_path, location.value_name, location.view);
}

}  // namespace zjunksweep

#include "reg_clean/reg_clean_record.h"

#include <atomic>
#include <tuple>

#include "core/text/strings.h"

namespace zjunksweep {
namespace {

std::wstring_view GetShortRootName(HKEY root) {
  if (root == HKEY_CLASSES_ROOT) return L"HKCR";
  if (root == HKEY_CURRENT_USER) return L"HKCU";
  if (root == HKEY_LOCAL_MACHINE) return L"HKLM";
  if (root == HKEY_USERS) return L"HKU";
  if (root == HKEY_CURRENT_CONFIG) return L"HKEY_CURRENT_CONFIG";
  return {};
}

}  // namespace

RegScanLocation RegScanLocation::SubKey(std::wstring_view path) const {
  return {scanner_name, category, root,  Concat(key_path, path, L"\\"), {}, view,
          classes_half, {},       judged};
}

RegScanLocation RegScanLocation::Value(std::wstring_view name) const {
  return {scanner_name, category,     root,      key_path, std::wstring(name),
          view,         classes_half, real_name, judged};
}

RegScanLocation RegScanLocation::InItsHalf() const {
  if (root != HKEY_CLASSES_ROOT || classes_half == ClassesHalf::kUnknown) return *this;
  RegScanLocation place = *this;
  place.root = classes_half == ClassesHalf::kUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
  place.key_path = Concat(L"Software\\Classes\\", key_path);
  place.classes_half = ClassesHalf::kUnknown;
  return place;
}

bool RegScanLocation::operator<(const RegScanLocation& other) const {
  if (root != other.root) return std::less()(root, other.root);
  return std::tie(key_path, value_name, view) <
         std::tie(other.key_path, other.value_name, other.view);
}

uint32_t RegCleanRecord::NextSequenceNumber() {
  static std::atomic<uint32_t> count = 0;
  return ++count;
}

std::wstring BuildRegistryPathText(const RegScanLocation& location, ValueName value_name) {
  return Concat(GetShortRootName(location.root), L"\\", location.key_path,
                value_name == ValueName::kAppended ? location.value_name.c_str() : L"");
}

}  // namespace zjunksweep

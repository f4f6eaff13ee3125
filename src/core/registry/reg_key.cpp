#include "core/registry/reg_key.h"

#include <cstring>
#include <vector>

#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// In characters, with the terminator. Windows allows no longer names.
constexpr DWORD kKeyNameCapacity = 256 + 1;
constexpr DWORD kValueNameCapacity = 16383 + 1;
constexpr DWORD kUsualDataSize = 512;

// `query(type, data, size)` is one of the calls that read a value.
LSTATUS ReadValue(RegValue& value, auto&& query) {
  for (DWORD capacity = kUsualDataSize;;) {
    value.data.resize(capacity);
    DWORD size = capacity;
    const LSTATUS status = query(&value.type, reinterpret_cast<BYTE*>(value.data.data()), &size);
    if (status == ERROR_SUCCESS) value.data.resize(size);
    if (status != ERROR_MORE_DATA || size <= capacity) return status;
    capacity = size;
  }
}

}  // namespace

REGSAM GetWow64ViewFlag(RegView view) {
  switch (view) {
    case RegView::k64Bit: return KEY_WOW64_64KEY;
    case RegView::k32Bit: return KEY_WOW64_32KEY;
    default: return 0;
  }
}

std::wstring RegValue::Text() const {
  std::wstring text(data.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
  text.resize(TrimAtNul(text).size());
  return text;
}

std::optional<uint32_t> RegValue::Number() const {
  uint32_t number = 0;
  if (data.size() > sizeof number) return std::nullopt;
  std::memcpy(&number, data.data(), data.size());
  return number;
}

RegKey RegKey::Open(HKEY parent, const std::wstring& path, REGSAM access, RegView view,
                    DWORD options) {
  RegKey key;
  key.error_ =
      RegOpenKeyExW(parent, path.c_str(), options, access | GetWow64ViewFlag(view), key.key_.put());
  return key;
}

RegKey RegKey::Create(HKEY parent, const std::wstring& path, REGSAM access, RegView view,
                      DWORD options) {
  RegKey key;
  key.error_ = RegCreateKeyExW(parent, path.c_str(), 0, nullptr, options,
                               access | GetWow64ViewFlag(view), nullptr, key.key_.put(), nullptr);
  return key;
}

RegKey RegKey::Refused(LSTATUS error) {
  RegKey key;
  key.error_ = error;
  return key;
}

std::optional<RegKeyCounts> RegKey::Counts() const {
  RegKeyCounts counts;
  if (!*this ||
      RegQueryInfoKeyW(get(), nullptr, nullptr, nullptr, &counts.subkeys, nullptr, nullptr,
                       &counts.values, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return counts;
}

std::optional<RegValue> RegKey::Read(const std::wstring& name) const {
  RegValue value;
  const auto query = [&](DWORD* type, BYTE* data, DWORD* size) {
    return RegQueryValueExW(get(), name.c_str(), nullptr, type, data, size);
  };
  const LSTATUS status = *this ? ReadValue(value, query) : error_;
  if (status == ERROR_SUCCESS) return value;
  SetLastError(status);
  return std::nullopt;
}

LSTATUS RegKey::Write(const std::wstring& name, const RegValue& value) const {
  if (!*this) return error_;
  // The system looks at the character behind a text that has no terminator, and stores it when it
  // is one.
  const std::string data = value.data + "\xFF\xFF";
  return RegSetValueExW(get(), name.c_str(), 0, value.type,
                        reinterpret_cast<const BYTE*>(data.data()), value.data.size());
}

LSTATUS RegKey::WriteDword(const std::wstring& name, uint32_t number) const {
  return Write(name,
               {REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)});
}

bool RegKey::EnumSubKeys(const SubKeyVisitor& visit) const {
  return *this && EnumSubKeysOf(get(), visit);
}

bool EnumSubKeysOf(HKEY key, const RegKey::SubKeyVisitor& visit) {
  std::wstring name;
  for (DWORD index = 0;; ++index) {
    DWORD length = kKeyNameCapacity;
    name.resize(length);
    const LSTATUS status =
        RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) return status == ERROR_NO_MORE_ITEMS;
    name.resize(length);
    if (!visit(name)) return true;
  }
}

bool RegKey::EnumValues(const ValueVisitor& visit) const {
  if (!*this) return false;
  std::vector<wchar_t> name(kValueNameCapacity);
  RegValue value;
  for (DWORD index = 0;; ++index) {
    DWORD length = 0;
    const LSTATUS status = ReadValue(value, [&](DWORD* type, BYTE* data, DWORD* size) {
      length = kValueNameCapacity;
      return RegEnumValueW(get(), index, name.data(), &length, nullptr, type, data, size);
    });
    if (status != ERROR_SUCCESS) return status == ERROR_NO_MORE_ITEMS;
    if (!visit(std::wstring(name.data(), length), value)) return true;
  }
}

bool RegEnumSubKeys(HKEY root, const std::wstring& path, RegView view,
                    const RegKey::SubKeyVisitor& visit) {
  return RegKey::Open(root, path, KEY_READ, view).EnumSubKeys(visit);
}

bool RegEnumValues(HKEY root, const std::wstring& path, RegView view,
                   const RegKey::ValueVisitor& visit) {
  return RegKey::Open(root, path, KEY_READ, view).EnumValues(visit);
}

std::optional<RegValue> RegQueryStringValue(HKEY root, const std::wstring& path,
                                            const std::wstring& name, RegView view) {
  return RegKey::Open(root, path, KEY_READ, view).Read(name);
}

std::optional<DWORD> RegQueryUnnamedValueType(HKEY root, const std::wstring& path, RegView view) {
  const auto value = RegQueryStringValue(root, path, L"", view);
  return value ? std::optional(value->type) : std::nullopt;
}

}  // namespace zjunksweep

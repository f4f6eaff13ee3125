// Reading and writing the registry. Names and data of any length are read whole.
#pragma once

#include "core/platform/win32.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/platform/unique_resource.h"

namespace zjunksweep {

// The numbers are stored in the backup database.
enum class RegView : int32_t {
  kDefault = 0,
  k64Bit = 1,
  k32Bit = 2,
  // Opens keys as `kDefault` does; file tests look in the folders of both kinds of program.
  kEither = 3,
};

REGSAM GetWow64ViewFlag(RegView view);

struct RegValue {
  bool IsText() const { return type == REG_SZ || type == REG_EXPAND_SZ; }
  // The data as text, up to its first zero or its end, whatever the type.
  std::wstring Text() const;
  // The data as a number when it has four bytes or fewer, whatever the type.
  std::optional<uint32_t> Number() const;
  bool operator==(const RegValue&) const = default;

  DWORD type = REG_NONE;
  std::string data;
};

struct RegKeyCounts {
  DWORD subkeys = 0;
  DWORD values = 0;
};

// An open key, or the reason why it did not open. Every operation fails on one that did not.
class RegKey {
 public:
  // A visitor returns false to end the enumeration.
  using SubKeyVisitor = std::function<bool(const std::wstring& name)>;
  using ValueVisitor = std::function<bool(const std::wstring& name, const RegValue& value)>;

  static RegKey Open(HKEY parent, const std::wstring& path, REGSAM access = KEY_READ,
                     RegView view = RegView::kDefault, DWORD options = 0);
  static RegKey Create(HKEY parent, const std::wstring& path, REGSAM access,
                       RegView view = RegView::kDefault, DWORD options = REG_OPTION_NON_VOLATILE);
  // A key that did not open, for this reason.
  static RegKey Refused(LSTATUS error = ERROR_ACCESS_DENIED);

  explicit operator bool() const { return error_ == ERROR_SUCCESS; }
  LSTATUS error() const { return error_; }
  HKEY get() const { return key_.get(); }

  std::optional<RegKeyCounts> Counts() const;
  // After a failure the thread's last error tells why.
  std::optional<RegValue> Read(const std::wstring& name) const;
  LSTATUS Write(const std::wstring& name, const RegValue& value) const;
  LSTATUS WriteDword(const std::wstring& name, uint32_t number) const;

  // In index order. False when an entry could not be read, which ends the enumeration.
  bool EnumSubKeys(const SubKeyVisitor& visit) const;
  bool EnumValues(const ValueVisitor& visit) const;

 private:
  UniqueKey key_;
  LSTATUS error_ = ERROR_INVALID_HANDLE;
};

// The same on a key that is open already, with the right to enumerate its subkeys.
bool EnumSubKeysOf(HKEY key, const RegKey::SubKeyVisitor& visit);
// The same on a key that is opened for reading first.
bool RegEnumSubKeys(HKEY root, const std::wstring& path, RegView view,
                    const RegKey::SubKeyVisitor& visit);
bool RegEnumValues(HKEY root, const std::wstring& path, RegView view,
                   const RegKey::ValueVisitor& visit);
// Reads a value of any type.
std::optional<RegValue> RegQueryStringValue(HKEY root, const std::wstring& path,
                                            const std::wstring& name,
                                            RegView view = RegView::kDefault);
std::optional<DWORD> RegQueryUnnamedValueType(HKEY root, const std::wstring& path,
                                              RegView view = RegView::kDefault);

// The library's own settings, under HKEY_LOCAL_MACHINE.
inline constexpr wchar_t kSysoptKey[] = L"SOFTWARE\\Velmarin\\Antivirus\\sysopt";

}  // namespace zjunksweep

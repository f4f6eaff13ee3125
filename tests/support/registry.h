// Real registry keys for tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/registry/reg_key.h"

namespace zjunksweep {

RegValue TextValue(std::wstring_view text, DWORD type = REG_SZ);
RegValue DwordValue(uint32_t number);

// Every key and value of a tree, with its type and its bytes, as sorted lines. Empty when the key
// is missing.
std::vector<std::wstring> DumpKeyTree(HKEY root, const std::wstring& path, RegView view);

// Whether this process may open the key for reading with the backup privilege's semantics.
bool CanReadByBackup(HKEY root, const std::wstring& path);

// A key that is the test's own: made empty, and removed with all below it at the end.
class TestKey {
 public:
  TestKey(HKEY root, std::wstring path, RegView view = RegView::kDefault);
  TestKey(const TestKey&) = delete;
  TestKey& operator=(const TestKey&) = delete;
  ~TestKey();

  // In each, `subkey` is a path below this key, or empty for the key itself.
  std::wstring Path(std::wstring_view subkey = {}) const;
  RegKey Create(std::wstring_view subkey) const;
  void Set(std::wstring_view subkey, const std::wstring& name, const RegValue& value) const;
  // Such a name is out of the Win32 functions' reach.
  void SetWithZeroInName(std::wstring_view subkey, std::wstring name, const RegValue& value) const;
  std::optional<RegValue> Get(std::wstring_view subkey, const std::wstring& name) const;
  // The key itself, also when it is a link.
  bool Exists(std::wstring_view subkey = {}) const;
  std::vector<std::wstring> Dump() const { return DumpKeyTree(root_, path_, view_); }
  // Puts an entry that denies everyone these rights in front of one that allows all.
  void Deny(std::wstring_view subkey, REGSAM rights) const;
  // Gives the key this access list, in the text form of the security functions.
  void SetAccessList(std::wstring_view subkey, const std::wstring& text) const;
  // The access list of the key itself, also of a link, in the text form of the security functions.
  std::wstring AccessList(std::wstring_view subkey = {}) const;
  // Makes a new key a link to a key of `target`, which must exist. It goes with this key.
  void Link(std::wstring_view subkey, const TestKey& target, std::wstring_view target_subkey) const;

 private:
  HKEY root_;
  std::wstring path_;
  RegView view_;
};

// Another user of the machine, whose profile folder the registry's profile list names while this
// lives. The folder itself is not made.
class OtherUserProfile : public TestKey {
 public:
  explicit OtherUserProfile(std::wstring_view folder);
};

}  // namespace zjunksweep

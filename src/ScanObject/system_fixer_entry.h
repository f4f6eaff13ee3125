// A finding of zsysfixer.dll, in the module's own layout.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "zjunksweep/abi.h"

namespace zjunksweep {

class ZSysDoctItem {
 public:
  // The slot of the module's deleting destructor, which takes its flags off the stack.
  virtual void ZJS_CALL Destroy(uint32_t flags) = 0;

 protected:
  ~ZSysDoctItem() = default;
};

// The module's own entries are only read and copied. A copy owns its texts, and is handed back to
// the module to be fixed.
class ZSysDoctScanResultItem final : public ZSysDoctItem {
 public:
  ZSysDoctScanResultItem(const ZSysDoctScanResultItem& other);
  ZSysDoctScanResultItem(ZSysDoctScanResultItem&&) = default;

  // Frees the texts only: a copy lives in a list of ours, which frees the rest.
  void ZJS_CALL Destroy(uint32_t flags) override;

  std::wstring_view name() const;
  // From the record text, "key=value|key=value": the value of the first field that begins with the
  // key and "=". Empty when there is none.
  std::wstring_view Value(std::wstring_view key) const;

 private:
  using Text = std::unique_ptr<const wchar_t[]>;

  static Text Duplicate(const Text& text);

  [[maybe_unused]] uint32_t size_ = sizeof(ZSysDoctScanResultItem);
  [[maybe_unused]] uint32_t version_ = 1;
  uint32_t value1_;
  uint32_t value2_;
  Text text1_;
  Text name_;
  Text text3_;
  uint32_t value3_;
  uint32_t value4_;
  uint32_t value5_;
  Text record_text_;
  [[maybe_unused]] uint8_t owns_texts_ = 1;
};
static_assert(sizeof(ZSysDoctScanResultItem) == 52);

}  // namespace zjunksweep

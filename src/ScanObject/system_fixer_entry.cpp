#include "ScanObject/system_fixer_entry.h"

namespace zjunksweep {
namespace {

std::wstring_view ViewOf(const wchar_t* text) { return text == nullptr ? L"" : text; }

}  // namespace

ZSysDoctScanResultItem::ZSysDoctScanResultItem(const ZSysDoctScanResultItem& other)
    : value1_(other.value1_),
      value2_(other.value2_),
      text1_(Duplicate(other.text1_)),
      name_(Duplicate(other.name_)),
      text3_(Duplicate(other.text3_)),
      value3_(other.value3_),
      value4_(other.value4_),
      value5_(other.value5_),
      record_text_(Duplicate(other.record_text_)) {}

void ZSysDoctScanResultItem::Destroy(uint32_t /*flags*/) {
  for (Text* text : {&text1_, &name_, &text3_, &record_text_}) text->reset();
}

std::wstring_view ZSysDoctScanResultItem::name() const { return ViewOf(name_.get()); }

std::wstring_view ZSysDoctScanResultItem::Value(std::wstring_view key) const {
  std::wstring_view rest = ViewOf(record_text_.get());
  for (;;) {
    const size_t end = rest.find(L'|');
    const std::wstring_view field = rest.substr(0, end);
    if (field.size() > key.size() && field.starts_with(key) && field[key.size()] == L'=')
      return field.substr(key.size() + 1);
    if (end == std::wstring_view::npos) return {};
    rest.remove_prefix(end + 1);
  }
}

ZSysDoctScanResultItem::Text ZSysDoctScanResultItem::Duplicate(const Text& text) {
  if (!text) return nullptr;
  const std::wstring_view original = text.get();
  auto copy = std::make_unique<wchar_t[]>(original.size() + 1);
  original.copy(copy.get(), original.size());
  return copy;
}

}  // namespace zjunksweep

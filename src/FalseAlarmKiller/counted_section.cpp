#include "FalseAlarmKiller/counted_section.h"

#include <set>

#include "core/text/numbers.h"

namespace zjunksweep {

CountedSection ReadCountedSection(const IniText& text, const wchar_t* name) {
  CountedSection section{ParseUInt32(text.Value(name, L"count"))};
  if (section.count == 0) return section;
  std::set<uint32_t> numbers;
  for (const std::wstring& key : text.Keys(name)) {
    const uint32_t number = ParseUInt32(key);
    if (number >= 1 && number <= section.count && key == std::to_wstring(number))
      numbers.insert(number);
  }
  for (const uint32_t number : numbers)
    section.values.push_back(text.Value(name, std::to_wstring(number)));
  return section;
}

}  // namespace zjunksweep

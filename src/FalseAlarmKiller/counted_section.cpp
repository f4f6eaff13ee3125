#include "FalseAlarmKiller/counted_section.h"

#include "core/platform/win32.h"

#include <set>

#include "core/files/ini_file.h"
#include "core/text/numbers.h"

namespace zjunksweep {

CountedSection ReadCountedSection(const std::wstring& path, const wchar_t* name) {
  CountedSection section{GetPrivateProfileIntW(name, L"count", 0, path.c_str())};
  if (section.count == 0) return section;
  std::set<uint32_t> numbers;
  for (const std::wstring& key : ReadIniKeys(path, name)) {
    const uint32_t number = ParseUInt32(key);
    if (number >= 1 && number <= section.count && key == std::to_wstring(number))
      numbers.insert(number);
  }
  for (const uint32_t number : numbers)
    section.values.push_back(ReadIniText(path, name, std::to_wstring(number).c_str()));
  return section;
}

}  // namespace zjunksweep

// An INI text in memory, read as the system reads an INI file.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zjunksweep {

// Section and key names are matched without regard to case, blanks around names and values are
// dropped, and a value between two equal quotes loses them. Of sections with one name only the
// first counts, and so does the first of keys with one name.
class IniText {
 public:
  explicit IniText(std::wstring_view text);

  // Empty when it is missing.
  std::wstring Value(std::wstring_view section, std::wstring_view key) const;
  // In the order of the text.
  std::vector<std::wstring> Keys(std::wstring_view section) const;

 private:
  struct Section {
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> entries;
  };

  const Section* Find(std::wstring_view name) const;

  std::vector<Section> sections_;
};

}  // namespace zjunksweep

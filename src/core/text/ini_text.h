// An INI text in memory, read as the system reads an INI file.
#pragma once

#include "core/platform/win32.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zjunksweep {

// The text of an INI file's bytes, as the system's profile functions take them: UTF-16 or UTF-8
// after their byte-order marks, and otherwise text in `ansi_code_page`.
std::wstring DecodeIniBytes(std::string_view bytes, UINT ansi_code_page);

// Lines end with CR LF, LF or CR. Section and key names are matched without regard to case, blanks
// around names and values are dropped, and a value between two equal quotes loses them. Of sections
// with one name only the first counts, and so does the first of keys with one name.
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

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/registry/reg_key.h"

namespace zjunksweep {

// Keys and values put among those of the system, which is as it was once this is gone. A path
// begins with "HKCR\", "HKCU\" or "HKLM\". Without a view, an entry goes into both.
class PlantedEntries {
 public:
  PlantedEntries() = default;
  PlantedEntries(const PlantedEntries&) = delete;
  PlantedEntries& operator=(const PlantedEntries&) = delete;
  ~PlantedEntries();

  void Create(std::wstring_view path, std::optional<RegView> view = {});
  // The value must be new.
  void Set(std::wstring_view path, const std::wstring& name, const RegValue& value,
           std::optional<RegView> view = {});

 private:
  struct Entry {
    HKEY root;
    std::wstring path;
    RegView view;
    std::optional<std::wstring> value_name;
  };

  static std::vector<Entry> Locate(std::wstring_view path, std::optional<RegView> view);
  RegKey CreateKey(const Entry& key);

  std::vector<Entry> planted_;
};

}  // namespace zjunksweep

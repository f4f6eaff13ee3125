#pragma once

#include <map>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>

namespace zjunksweep {

// The folders of the shell's own layout, which no cleaner may sweep or remove.
class SpecialFolderTable {
 public:
  SpecialFolderTable() { Fill(); }

  // Whether the path, however it is spelt, is such a folder itself, a root, or too short to be
  // anything else. A folder whose name in the table is among `accepted_names` is not special.
  bool IsSpecialFolderPath(std::wstring_view path,
                           std::span<const std::wstring> accepted_names = {}) const;
  auto paths() const { return std::views::values(paths_by_name_); }

 private:
  void Fill();
  void AddFolder(std::wstring_view name, int csidl);
  void AddProgramFilesW6432();
  void AddPath(std::wstring_view name, std::wstring_view path);

  std::multimap<std::wstring_view, std::wstring> paths_by_name_;
};

const SpecialFolderTable& GetSpecialFolderTable();

// Whether a folder must stay, however empty a clean leaves it: a special folder, a root, or a
// temporary folder of the user's or of the machine's, where programs expect to write.
bool IsKeptFolder(std::wstring_view path);

// The normalised path. Nothing when it is not absolute, or is a root or a special folder.
std::optional<std::wstring> NormalizeOrdinaryPath(std::wstring_view path);

}  // namespace zjunksweep

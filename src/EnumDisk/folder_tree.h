#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zjunksweep {

// The folders of one volume, added in any order, from which the paths of its files are rebuilt.
class FolderTree {
 public:
  void Add(uint64_t reference, uint64_t parent, std::wstring_view name);

  // The full path of the file `name` in the folder `parent`, behind a root such as "C:\". Nothing
  // when no path is sure to name that file: when its folders do not lead up to the root, or when
  // the system would read one of the names as another.
  std::optional<std::wstring> BuildPath(std::wstring_view root, uint64_t parent,
                                        std::wstring_view name) const;

 private:
  struct Folder {
    uint64_t parent;
    std::wstring name;
  };

  // By the whole reference, so that a folder which took over a deleted one's record is not taken
  // for it.
  std::unordered_map<uint64_t, Folder> folders_;
};

}  // namespace zjunksweep

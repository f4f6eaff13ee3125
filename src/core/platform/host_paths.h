// Where the library's files lie.
#pragma once

#include <string>
#include <string_view>

namespace zjunksweep {

// A path below the folder of the host's executable.
std::wstring HostPath(std::wstring_view relative_path);

// A file in the `data` folder beside the host's executable.
std::wstring DataFilePath(std::wstring_view name);

struct LocatedFile {
  std::wstring path;
  bool exists = false;
};

// The file beside the host's executable when it is there, otherwise its place beside the library.
LocatedFile LocateDataFile(std::wstring_view name);

// Holds the user-data file, which is created empty at the first use when it is missing.
class ZTrashUtil {
 public:
  static const ZTrashUtil& Instance();

  // Empty when the file could be neither found nor created.
  const std::wstring& user_data_path() const { return user_data_path_; }

 private:
  void InitUserDataFile();

  std::wstring user_data_path_;
};

}  // namespace zjunksweep

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/deletion/helper_interfaces.h"
#include "core/platform/unique_resource.h"
#include "core/text/letter_case.h"

namespace zjunksweep {

// How the rule database wants a stubborn file removed. Any other number does nothing.
struct SpecialOperation {
  enum class Code : int32_t { kNone = 0, kDeleteViaApi = 1, kHandOver = 2 };
  enum class Condition : int32_t { kAlways = 0, kInLayersMode = 1, kOutsideLayersMode = 2 };

  bool operator==(const SpecialOperation&) const = default;

  Code code = Code::kNone;
  Condition condition = Condition::kAlways;
};

// Removes files that resist deletion through the suite's own modules, and remembers until the next
// start of the system which files it has handed over. For one thread at a time.
class ZDeleteHelper {
 public:
  static ZDeleteHelper& Instance();
  ~ZDeleteHelper();

  // True when both modules are ready.
  bool Init();
  void Uninit();

  void AddFileEntry(uint32_t item_id, std::wstring pattern, SpecialOperation operation);
  // That of the item's first pattern which matches the file's name; `kNone` when none does.
  SpecialOperation FindFileEntry(std::wstring_view path, uint32_t item_id) const;

  // True when the file was deleted or taken over. Does nothing while the scan flag is set.
  bool DeleteFile(const std::wstring& path, uint32_t item_id, SpecialOperation operation);

  bool IsRecorded(uint32_t item_id, std::wstring_view path) const;

 private:
  struct FileEntry {
    bool operator==(const FileEntry&) const = default;

    std::wstring pattern;
    SpecialOperation operation;
  };

  bool LoadHandler();
  bool HandOver(const std::wstring& path, uint32_t item_id);
  void AddRecord(const std::wstring& path, uint32_t item_id);
  void LoadRecords();

  bool initialized_ = false;
  bool api_loaded_ = false;
  UniqueModule handler_module_;
  UniqueRef<IZFileHandler> handler_;
  std::map<uint32_t, std::vector<FileEntry>> file_entries_;
  std::map<uint32_t, std::unordered_set<std::wstring, HashNoCase, EqualNoCase>> records_;
};

}  // namespace zjunksweep

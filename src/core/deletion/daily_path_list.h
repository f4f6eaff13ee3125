#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/text/letter_case.h"
#include "core/threads/critical_section.h"

namespace zjunksweep {

// Paths that failed today and are not to be offered again before tomorrow. They are compared
// without regard to case. May be used from any thread.
class DailyPathList {
 public:
  using PathTest = bool (*)(const std::wstring& path);

  // `file_name` is in the data folder. `still_applies`, when given, sifts the paths that are
  // loaded.
  explicit DailyPathList(const wchar_t* file_name, PathTest still_applies = nullptr)
      : file_name_(file_name), still_applies_(still_applies) {}

  void Add(std::wstring_view path);
  bool Contains(std::wstring_view path) const;
  void Clear();

  // Adds the paths of the file. False when it is missing, damaged, unreadable or of another day.
  bool Load();
  // Adds what other hosts saved today, and writes the file when it lacks one of the paths. Fails,
  // and leaves the file as it is, when it is there but cannot be read or written.
  bool Save();
  // Saves only when a path was added since the list was cleared or saved.
  bool SaveIfDirty();

 private:
  struct SavedPaths {
    // False when the file is there but cannot be read.
    bool readable = true;
    bool todays = false;
    // Those that still apply, in the order of the file.
    std::vector<std::wstring> paths;
  };

  bool Insert(std::wstring_view path);
  SavedPaths ReadSavedPaths() const;

  const wchar_t* file_name_;
  PathTest still_applies_;
  mutable CriticalSection lock_;
  std::unordered_set<std::wstring, HashNoCase, EqualNoCase> paths_;
  std::vector<const std::wstring*> order_;
  bool dirty_ = false;
};

// The files that could not be deleted today.
DailyPathList& StrashList();

}  // namespace zjunksweep

#pragma once

#include <string>
#include <string_view>

#include "core/files/link_watch.h"
#include "core/platform/unique_resource.h"

namespace zjunksweep {

// Keeps one clean from following a folder link that was put in place after the scan.
class LinkGuard {
 public:
  explicit LinkGuard(LinkWatch& watch) : watch_(watch) {}

  // The path's folder stays open until a path of another folder is asked about. It cannot be
  // exchanged meanwhile, so a run of files in one folder needs only one check.
  bool IsBehindNewLink(std::wstring_view path);

 private:
  LinkWatch& watch_;
  std::wstring held_path_;
  UniqueHandle held_folder_;
};

bool IsFolderLinkPath(std::wstring_view path);

}  // namespace zjunksweep

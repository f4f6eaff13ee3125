#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/files/link_watch.h"
#include "core/platform/unique_resource.h"

namespace zjunksweep {

// Keeps one clean from following a folder link that was put in place after the scan.
class LinkGuard {
 public:
  explicit LinkGuard(const LinkWatch& watch) : watch_(watch) {}

  // The folders above the path stay open until a path outside them is asked about. They cannot be
  // exchanged meanwhile, so a run of paths in one folder needs only one check of it.
  bool IsBehindNewLink(std::wstring_view path);
  void ReleaseFolders() { held_.clear(); }

 private:
  struct HeldFolder {
    std::wstring path;
    UniqueHandle handle;
  };

  const LinkWatch& watch_;
  // Each lies inside the one before it.
  std::vector<HeldFolder> held_;
};

}  // namespace zjunksweep

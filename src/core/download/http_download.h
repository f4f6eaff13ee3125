#pragma once

#include <cstdint>
#include <string>

#include "core/platform/unique_resource.h"

namespace zjunksweep {

// Looks in the host's folder, in its `security\zmoscan`, and last in the folder `zve` beside it.
// That one is not the host's own, so a module there must be signed by the maker.
UniqueModule LoadDownloadComponent();

// The client of the suite's download module. Keeps the sockets library started for it.
class ZHttpDownload {
 public:
  explicit ZHttpDownload(uint32_t timeout_milliseconds);
  ZHttpDownload(const ZHttpDownload&) = delete;
  ZHttpDownload& operator=(const ZHttpDownload&) = delete;
  ~ZHttpDownload();

  // One try, for which the module is loaded. A failure may leave part of a file.
  bool DownloadViaComponent(const std::wstring& address, const std::wstring& local_path) const;

 private:
  uint32_t timeout_milliseconds_;
  bool sockets_started_;
};

}  // namespace zjunksweep

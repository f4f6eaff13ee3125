#pragma once

#include <atomic>
#include <string>

#include "core/download/http_download.h"
#include "core/threads/event.h"
#include "core/threads/thread_base.h"

namespace zjunksweep {

// Fetches one file in the background, in up to three tries. The target is replaced by a whole
// download or not at all, and nobody is told which. Downloaders with the same target take turns,
// also with whoever reads it under a `ScopedPathLock`.
class ZAsynFileDownloader final : private ZVEThreadBase {
 public:
  ZAsynFileDownloader();
  ~ZAsynFileDownloader() { Stop(); }

  // Starts nothing while a download runs, nor after a failed one until `Stop`. False when no thread
  // could be made.
  bool StartDownload(std::wstring address, std::wstring target);
  // Waits for the try in hand, and for no further one.
  void Stop();

 private:
  void Run() override;
  void OnWake() override;
  void OnExit() override;

  // These four belong to the thread from its start until it is joined.
  ZHttpDownload download_;
  std::wstring address_;
  std::wstring target_;
  std::wstring temporary_;

  ZEvent abort_{ZEvent::Kind::kManualReset};
  std::atomic<bool> success_ = false;
};

}  // namespace zjunksweep

#include "core/download/asyn_file_downloader.h"

#include <utility>

#include "core/files/file_io.h"
#include "core/threads/path_lock.h"

namespace zjunksweep {
namespace {

constexpr int kTries = 3;
constexpr uint32_t kTimeoutMilliseconds = 5'000;
constexpr DWORD kNoWait = 0;

}  // namespace

ZAsynFileDownloader::ZAsynFileDownloader()
    : ZVEThreadBase(kNoWait), download_(kTimeoutMilliseconds) {}

bool ZAsynFileDownloader::StartDownload(std::wstring address, std::wstring target) {
  if (success_) Join();
  if (IsStarted()) return true;
  temporary_ = target + L"_t";
  target_ = std::move(target);
  address_ = std::move(address);
  abort_.Reset();
  success_ = false;
  return Start();
}

void ZAsynFileDownloader::Stop() {
  abort_.Set();
  Join();
}

// Without the lock, one downloader would put the half-written file of another in place.
void ZAsynFileDownloader::Run() {
  const ScopedPathLock turn(temporary_, INFINITE, &abort_);
  if (turn) ZVEThreadBase::Run();
}

// The first try is always made, so that a host which runs only briefly still gets the file.
void ZAsynFileDownloader::OnWake() {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    DeleteFileW(temporary_.c_str());
    success_ = download_.DownloadViaComponent(address_, temporary_);
    if (success_ || abort_.Wait(kNoWait)) break;
  }
  EndLoop();
}

void ZAsynFileDownloader::OnExit() {
  if (success_) {
    // The move fails while the target is being read, and a read fails during the move.
    const ScopedPathLock turn(target_, kLongestPathTurnMilliseconds);
    MoveOverFile(temporary_, target_);
  } else {
    DeleteFileW(temporary_.c_str());
  }
}

}  // namespace zjunksweep

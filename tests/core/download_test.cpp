#include "support/download.h"

#include "core/download/asyn_file_downloader.h"
#include "core/platform/host_paths.h"
#include "core/threads/path_lock.h"
#include "support/files.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kAddress[] = L"http://files.example/f.dat";

struct Download {
  Download() { InstallFromStock(L"zvbwdet2.dll"); }
  void Start() { REQUIRE(downloader.StartDownload(kAddress, target)); }

  const std::wstring target = MakeFile(WorkPath(L"f.dat"), "old");
  ZAsynFileDownloader downloader;
};

TEST_CASE_FIXTURE(Download, "the target is replaced by the first of three tries that succeeds") {
  const struct {
    const wchar_t* answers;
    int tries;
    const char* contents;
  } cases[] = {{L"nnny", 3, "old"}, {L"y", 1, "new"}, {L"nny", 3, "new"}, {L"nnn", 3, "old"}};
  Texts tries;
  for (const auto& each : cases) {
    INFO(each.answers);
    MakeFile(target, "old");
    MakeFile(target + L"_t", "left over");
    const DownloadServer server("new", each.answers);
    Start();
    server.AwaitTries(each.tries);
    downloader.Stop();
    tries.insert(tries.end(), each.tries,
                 L"C:\\t\\host\\zvbwdet2.dll: http://files.example/f.dat 0 5000 4294967295 "
                 L"C:\\t\\work\\f.dat_t");
    CHECK(DownloadServer::Tries() == tries);
    CHECK(DownloadServer::AreAllOver());
    CHECK(GetModuleHandleW(L"zvbwdet2.dll") == nullptr);
    CHECK(ReadBytes(target) == each.contents);
    CHECK(ListTree(WorkPath()) == Texts{L"f.dat"});
  }
}

TEST_CASE_FIXTURE(Download, "a download waits for the reader of its target") {
  const DownloadServer server("new", L"y");
  {
    const ScopedPathLock turn(target, INFINITE);
    Start();
    server.AwaitTries(1);
    while (!DownloadServer::AreAllOver()) Sleep(10);
    Sleep(200);
    CHECK(ReadBytes(target) == "old");
  }
  downloader.Stop();
  CHECK(ReadBytes(target) == "new");
}

TEST_CASE_FIXTURE(Download, "a good download can be followed by another, a failed one cannot") {
  const DownloadServer server("new", L"y");
  Start();
  server.AwaitTries(1);
  while (ReadBytes(target) != "new") Sleep(10);
  Start();
  server.AwaitTries(3);
  while (ListTree(WorkPath()).size() > 1) Sleep(10);
  Start();
  downloader.Stop();
  CHECK(DownloadServer::Tries().size() == 4);
  CHECK(ReadBytes(target) == "new");
}

TEST_CASE_FIXTURE(Download, "a stop waits for the try in hand and for no further one") {
  for (const wchar_t* answer : {L"n", L"y"}) {
    DownloadServer server("new", answer);
    server.HoldUntilJoined(nullptr);
    Start();
    server.AwaitTries(1);
    CHECK(downloader.StartDownload(kAddress, WorkPath(L"ignored")));
    downloader.Stop();
    CHECK(DownloadServer::AreAllOver());
    CHECK(ListTree(WorkPath()) == Texts{L"f.dat"});
  }
  CHECK(DownloadServer::Tries().size() == 2);
  CHECK(ReadBytes(target) == "new");
}

TEST_CASE_FIXTURE(Download, "a downloader leaves alone the file that another is writing") {
  DownloadServer server("new", L"y");
  const UniqueHandle gate(OpenEventW(EVENT_MODIFY_STATE, FALSE, L"DownloadGate"));
  ResetEvent(gate.get());
  Start();
  server.AwaitTries(1);
  ZAsynFileDownloader second;
  REQUIRE(second.StartDownload(kAddress, target));
  second.Stop();
  // The first holds the lock of the file that it writes.
  CHECK(ListTree(WorkPath()) == Texts{L"f.dat", L"f.dat_t", L"f.dat_t.lock"});

  REQUIRE(second.StartDownload(kAddress, target));
  SetEvent(gate.get());
  server.AwaitTries(3);
  second.Stop();
  CHECK(ReadBytes(target) == "new");
}

TEST_CASE_FIXTURE(Download, "without a usable module the target stays") {
  for (const wchar_t* module : {L"zinfoc.dll", L"zhandler.dll", L"signed\\root.cer"}) {
    InstallFromStock(module, HostPath(L"zvbwdet2.dll"));
    Start();
    downloader.Stop();
    CHECK(ReadBytes(target) == "old");
  }
}

}  // namespace
}  // namespace zjunksweep

#include "core/download/http_download.h"

#include <winsock2.h>

#include "core/download/downloader_interface.h"
#include "core/download/sign_verifier.h"
#include "core/files/path_text.h"
#include "core/platform/modules.h"

namespace zjunksweep {
namespace {

bool InitWinsock() {
  constexpr WORD kVersion = MAKEWORD(2, 2);
  WSADATA data{};
  if (WSAStartup(kVersion, &data) != 0) return false;
  if (data.wVersion == kVersion) return true;
  WSACleanup();
  return false;
}

}  // namespace

UniqueModule LoadDownloadComponent() {
  const std::wstring host_folder = GetModuleFolder(nullptr);
  if (host_folder.empty()) return {};
  for (const wchar_t* place : {L"zvbwdet2.dll", L"security\\zmoscan\\zvbwdet2.dll"}) {
    if (UniqueModule module = LoadModule(AppendPathName(host_folder, place))) return module;
  }
  const std::wstring shared = AppendPathName(GetParentFolder(host_folder), L"zve\\zvbwdet2.dll");
  return IsSignedByMaker(shared) ? LoadModule(shared) : UniqueModule();
}

ZHttpDownload::ZHttpDownload(uint32_t timeout_milliseconds)
    : timeout_milliseconds_(timeout_milliseconds), sockets_started_(InitWinsock()) {}

ZHttpDownload::~ZHttpDownload() {
  if (sockets_started_) WSACleanup();
}

bool ZHttpDownload::DownloadViaComponent(const std::wstring& address,
                                         const std::wstring& local_path) const {
  const UniqueModule module = LoadDownloadComponent();
  const auto create = FindExport<GetClassObjectFunction>(module.get(), kSuiteClassObjectExport);
  if (create == nullptr) return false;
  void* object = nullptr;
  const HRESULT created = create(IZVDownloader::kClassId, IZVDownloader::kId, &object);
  const UniqueRef<IZVDownloader> downloader(static_cast<IZVDownloader*>(object));
  if (created != S_OK || !downloader) return false;
  return downloader->Download(address.c_str(), IZVDownloader::kFirstFixedValue,
                              timeout_milliseconds_, IZVDownloader::kSecondFixedValue,
                              local_path.c_str()) == S_OK;
}

}  // namespace zjunksweep

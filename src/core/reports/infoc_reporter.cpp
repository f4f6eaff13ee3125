#include "core/reports/infoc_reporter.h"

#include "core/files/path_text.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "core/registry/reg_key.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kModuleName[] = L"zinfoc.dll";

const wchar_t* GetRelativeModulePath(HostProduct product) {
  switch (product) {
    case HostProduct::kFirstProductCleaner: return kModuleName;
    case HostProduct::kSecondProductCleaner: return L"vorta\\zinfoc.dll";
    case HostProduct::kOther: break;
  }
  return L"operation\\cas\\zinfoc.dll";
}

UniqueModule LoadFromInstallFolder(HostProduct product, std::wstring_view relative_path) {
  const auto [key, name] = GetInstallFolderValue(product);
  const auto folder = RegQueryStringValue(HKEY_LOCAL_MACHINE, key, name);
  if (!folder || folder->type != REG_SZ) return {};
  return LoadModule(AppendPathName(TrimRight(folder->Text(), kSeparators), relative_path));
}

UniqueModule LoadInfocModule(HostProduct product) {
  const std::wstring_view relative_path = GetRelativeModulePath(product);
  UniqueModule module = LoadModule(HostPath(relative_path));
  if (!module && product == HostProduct::kOther) module = LoadModule(HostPath(kModuleName));
  if (!module) module = LoadFromInstallFolder(product, relative_path);
  if (!module) module = LoadModuleBySearch(relative_path);
  return module;
}

}  // namespace

ZInfocReporter::ZInfocReporter(HostProduct product) {
  HMODULE module = GetModuleHandleW(kModuleName);
  if (module == nullptr) {
    loaded_module_ = LoadInfocModule(product);
    module = loaded_module_.get();
  }
  const auto get_client = FindExport<GetExportInterfaceFunction>(module, "GetExportInterface");
  if (get_client != nullptr) client_.reset(get_client(kInfocClientId));
  if (client_ && !client_->Init()) client_.reset();
}

ZInfocReporter& ZInfocReporter::SetTableName(const wchar_t* table) {
  if (client_) client_->SetTableName(table);
  return *this;
}

ZInfocReporter& ZInfocReporter::AddString(const wchar_t* field, const std::wstring& value) {
  if (client_) client_->AddString(field, value.c_str());
  return *this;
}

void ZInfocReporter::Submit() {
  if (client_) client_->Submit(0);
  client_.reset();
  loaded_module_.release();
}

}  // namespace zjunksweep

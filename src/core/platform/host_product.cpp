#include "core/platform/host_product.h"

#include "core/files/path_text.h"
#include "core/platform/modules.h"
#include "core/registry/reg_key.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

bool IsCleanerOf(HostProduct product, std::wstring_view cleaner, const std::wstring& host_path) {
  const auto [key, name] = GetInstallFolderValue(product);
  const auto value = RegKey::Open(HKEY_LOCAL_MACHINE, key, KEY_READ | KEY_WRITE).Read(name);
  return value && value->IsText() &&
         EqualsNoCase(AppendPathName(value->Text(), cleaner), host_path);
}

}  // namespace

InstallFolderValue GetInstallFolderValue(HostProduct product) {
  switch (product) {
    case HostProduct::kFirstProductCleaner: return {L"SOFTWARE\\Plexo", L"Install Path"};
    case HostProduct::kSecondProductCleaner: return {L"SOFTWARE\\Brellix\\Quonda", L"AppPath"};
    case HostProduct::kOther: break;
  }
  return {L"SOFTWARE\\Velmarin\\Antivirus", L"ProgramPath"};
}

bool IsHostFirstProductCleaner(const std::wstring& host_path) {
  return IsCleanerOf(HostProduct::kFirstProductCleaner, L"zclear\\zcleaner.exe", host_path);
}

bool IsHostSecondProductCleaner(const std::wstring& host_path) {
  return IsCleanerOf(HostProduct::kSecondProductCleaner, L"vorta\\zcleaner.exe", host_path);
}

HostProduct DetectHostProduct() {
  const std::wstring host_path = GetModulePath(nullptr);
  if (IsHostFirstProductCleaner(host_path)) return HostProduct::kFirstProductCleaner;
  if (IsHostSecondProductCleaner(host_path)) return HostProduct::kSecondProductCleaner;
  return HostProduct::kOther;
}

HostProduct GetHostProduct() {
  static const HostProduct product = DetectHostProduct();
  return product;
}

}  // namespace zjunksweep

#include "core/download/trust_api.h"

#include <algorithm>

#include "core/platform/modules.h"

namespace zjunksweep {
namespace {

// Never called, but a wintrust.dll without them is too old to be relied on.
constexpr const char* kCatalogFunctions[] = {
    "CryptCATAdminAcquireContext",         "CryptCATAdminReleaseContext",
    "CryptCATAdminReleaseCatalogContext",  "CryptCATCatalogInfoFromContext",
    "CryptCATAdminCalcHashFromFileHandle", "CryptCATAdminEnumCatalogFromHash",
};

template <typename Function>
bool Resolve(const UniqueModule& module, const char* name, Function& function) {
  function = FindExport<Function>(module.get(), name);
  return function != nullptr;
}

}  // namespace

std::optional<TrustApi> TrustApi::Load() {
  UniqueModule wintrust = LoadSystemModule(L"wintrust.dll");
  UniqueModule crypt32 = LoadSystemModule(L"Crypt32.dll");
  const auto is_exported = [&](const char* name) {
    return FindExport<FARPROC>(wintrust.get(), name) != nullptr;
  };
  TrustApi api{};
  if (!std::ranges::all_of(kCatalogFunctions, is_exported) ||
      !Resolve(wintrust, "WinVerifyTrustEx", api.verify_trust) ||
      !Resolve(wintrust, "WTHelperProvDataFromStateData", api.get_provider_data) ||
      !Resolve(wintrust, "WTHelperGetProvSignerFromChain", api.get_signer) ||
      !Resolve(wintrust, "WTHelperGetProvCertFromChain", api.get_certificate) ||
      !Resolve(crypt32, "CertNameToStrW", api.name_to_text)) {
    return std::nullopt;
  }
  wintrust.release();
  crypt32.release();
  return api;
}

}  // namespace zjunksweep

// The system's signature functions, which are loaded only when a signature is to be checked.
#pragma once

#include "core/platform/win32.h"

#include <wincrypt.h>
#include <wintrust.h>

#include <optional>

namespace zjunksweep {

struct TrustApi {
  // Nothing when a module or a function is missing. Otherwise the modules stay loaded for the rest
  // of the process, since none may be freed when the library is unloaded.
  static std::optional<TrustApi> Load();

  decltype(&WinVerifyTrustEx) verify_trust;
  decltype(&WTHelperProvDataFromStateData) get_provider_data;
  decltype(&WTHelperGetProvSignerFromChain) get_signer;
  decltype(&WTHelperGetProvCertFromChain) get_certificate;
  decltype(&CertNameToStrW) name_to_text;
};

}  // namespace zjunksweep

#include "core/download/sign_verifier.h"

#include "core/platform/win32.h"

#include <psapi.h>
#include <shlwapi.h>
#include <softpub.h>

#include <algorithm>
#include <vector>

#include "core/download/trust_api.h"
#include "core/files/file_io.h"
#include "core/files/file_status.h"
#include "core/platform/processes.h"
#include "core/platform/scope_exit.h"
#include "core/platform/structured_exceptions.h"
#include "core/platform/system_text.h"
#include "core/text/letter_case.h"
#include "core/threads/critical_section.h"

namespace zjunksweep {
namespace {

constexpr std::wstring_view kMakerName = L"velmarin";
constexpr size_t kMaxUserTokens = 16;
constexpr DWORD kLastKernelProcessId = 8;
constexpr DWORD kUserTokenAccess = TOKEN_ALL_ACCESS_P;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kSubjectNameSize = 1024;

// The token of a process that is a user's desktop shell; none for any other process.
UniqueHandle OpenShellToken(const RunningProcess& candidate) {
  if (candidate.id <= kLastKernelProcessId ||
      !ContainsNoCase(candidate.executable_name, L"explorer.exe")) {
    return {};
  }
  const UniqueHandle process(OpenProcess(PROCESS_ALL_ACCESS, FALSE, candidate.id));
  if (!process) return {};
  const std::wstring image = QuerySystemText([&](wchar_t* buffer, DWORD size) {
    return GetProcessImageFileNameW(process.get(), buffer, size);
  });
  UniqueHandle token;
  if (ContainsNoCase(image, L"windows\\explorer.exe"))
    OpenProcessToken(process.get(), kUserTokenAccess, token.put());
  return token;
}

// For one thread at a time.
class SignVerifier {
 public:
  bool Init();
  // The subject names in the chains of the file's signers; none unless the signature is valid.
  std::vector<std::wstring> VerifyFile(const std::wstring& path);

 private:
  void CollectUserTokens();
  UniqueHandle OpenAsShellUser(const std::wstring& path);
  void GetSignerNames(HANDLE trust_state, std::vector<std::wstring>& names) const;

  std::optional<TrustApi> api_;
  std::vector<UniqueHandle> user_tokens_;
};

bool SignVerifier::Init() {
  if (!api_) api_ = TrustApi::Load();
  if (api_) CollectUserTokens();
  return api_.has_value();
}

void SignVerifier::CollectUserTokens() {
  user_tokens_.clear();
  for (const RunningProcess& process : ListProcesses()) {
    if (user_tokens_.size() == kMaxUserTokens) return;
    if (UniqueHandle token = OpenShellToken(process)) user_tokens_.push_back(std::move(token));
  }
}

// A service has no access to the shares of the users who are logged on. With the file, the thread
// is left impersonating the user who could open it.
UniqueHandle SignVerifier::OpenAsShellUser(const std::wstring& path) {
  for (size_t i = 0; i < user_tokens_.size(); ++i) {
    if (!user_tokens_[i] || !ImpersonateLoggedOnUser(user_tokens_[i].get())) continue;
    if (UniqueHandle file = OpenFileForReading(path, kShareAll)) return file;
    const DWORD error = GetLastError();
    RevertToSelf();
    if (error == ERROR_INVALID_HANDLE || error == static_cast<DWORD>(E_HANDLE)) {
      CollectUserTokens();
      if (i < user_tokens_.size()) user_tokens_[i].reset();
    }
  }
  return {};
}

std::vector<std::wstring> SignVerifier::VerifyFile(const std::wstring& path) {
  UniqueHandle file = OpenFileForReading(path, kShareAll);
  bool impersonating = false;
  const ScopeExit revert([&] {
    if (impersonating) RevertToSelf();
  });
  if (!file && PathIsUNCW(path.c_str())) {
    file = OpenAsShellUser(path);
    impersonating = static_cast<bool>(file);
  }

  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  WINTRUST_FILE_INFO subject{sizeof subject, file ? nullptr : path.c_str(), file.get()};
  WINTRUST_DATA trust{sizeof trust};
  trust.dwUIChoice = WTD_UI_NONE;
  trust.fdwRevocationChecks = WTD_REVOKE_NONE;
  trust.dwUnionChoice = WTD_CHOICE_FILE;
  trust.pFile = &subject;
  trust.dwStateAction = WTD_STATEACTION_VERIFY;
  trust.dwProvFlags = WTD_REVOCATION_CHECK_NONE;

  // A damaged file may crash the system's parser.
  std::vector<std::wstring> names;
  CatchStructuredExceptions([&] {
    if (api_->verify_trust(nullptr, &action, &trust) == S_OK)
      GetSignerNames(trust.hWVTStateData, names);
    trust.dwStateAction = WTD_STATEACTION_CLOSE;
    if (trust.hWVTStateData != nullptr) api_->verify_trust(nullptr, &action, &trust);
  });
  return names;
}

void SignVerifier::GetSignerNames(HANDLE trust_state, std::vector<std::wstring>& names) const {
  CRYPT_PROVIDER_DATA* provider = api_->get_provider_data(trust_state);
  for (DWORD i = 0; provider != nullptr && i < provider->csSigners; ++i) {
    CRYPT_PROVIDER_SGNR* signer = api_->get_signer(provider, i, FALSE, 0);
    if (signer == nullptr) return;
    for (DWORD link = 0; link < signer->csCertChain; ++link) {
      const CRYPT_PROVIDER_CERT* certificate = api_->get_certificate(signer, link);
      if (certificate == nullptr || certificate->pCert == nullptr) break;
      wchar_t name[kSubjectNameSize] = {};
      if (api_->name_to_text(X509_ASN_ENCODING, &certificate->pCert->pCertInfo->Subject,
                             CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG, name,
                             kSubjectNameSize) != 0) {
        names.emplace_back(name);
      }
    }
  }
}

SignVerifier& GetSignVerifier() {
  static SignVerifier verifier;
  return verifier;
}

}  // namespace

bool IsSignedByMaker(const std::wstring& path) {
  // A missing file is the usual case, and not worth loading two modules and opening tokens for.
  if (!PathIsUNCW(path.c_str()) && !IsExistingFile(path)) return false;
  static CriticalSection verifier_lock;
  const ScopedLock lock(verifier_lock);
  SignVerifier& verifier = GetSignVerifier();
  return verifier.Init() &&
         std::ranges::any_of(verifier.VerifyFile(path), [](const std::wstring& name) {
           return ContainsNoCase(name, kMakerName);
         });
}

}  // namespace zjunksweep

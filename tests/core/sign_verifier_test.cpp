/*
 * Checks where the download component is looked for, which signatures let it load, and how the
 * signature check behaves on shares, in crashes and under two threads. The cases replace system
 * functions with import hooks. These are plain functions with a system signature and no captures,
 * so they report through static variables. A case that expects a valid signature first creates a
 * TrustedRoot, because the signed stock files chain to a root that is otherwise not trusted.
 */
#include "core/download/sign_verifier.h"

#include "core/platform/win32.h"

#include <wincrypt.h>

#include <atomic>
#include <cstring>

#include "core/download/http_download.h"
#include "core/files/path_text.h"
#include "core/platform/environment.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "core/threads/member_thread.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/import_hook.h"
#include "support/process_usage.h"
#include "support/registry.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

const std::wstring kSignedByMaker = StockPath(L"signed\\maker.dll");

// Has the prefix trust the root of the signed stand-ins for as long as this lives.
class TrustedRoot {
 public:
  TrustedRoot() {
    const std::string root = ReadBytes(StockPath(L"signed\\root.cer"));
    Require(CertAddEncodedCertificateToSystemStoreW(
                L"Root", reinterpret_cast<const BYTE*>(root.data()), root.size()),
            L"trusting the root");
  }

 private:
  TestKey store_{HKEY_CURRENT_USER, L"Software\\Microsoft\\SystemCertificates\\Root"};
};

// The real function behind a hook.
template <typename Function>
Function* Real(const wchar_t* module, const char* name) {
  // Looks the name up in the module itself, so a hook can reach the function it stands in for
  // without capturing anything.
  return FindExport<Function*>(GetModuleHandleW(module), name);
}

// Gives the verifier `replacement` for the system's check.
class FakeTrust {
 public:
  using Check = HRESULT WINAPI(HWND, GUID*, void*);
  explicit FakeTrust(Check* replacement) {
    replacement_ = replacement;
    real_ = hook_.original<decltype(GetProcAddress)>();
  }

 private:
  static FARPROC WINAPI Find(HMODULE module, const char* name) {
    if (std::strcmp(name, "WinVerifyTrustEx") != 0) return real_(module, name);
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(replacement_));
  }

  // Static, since Find must have the signature of GetProcAddress and gets no object passed; two
  // FakeTrusts at once would share them.
  static inline Check* replacement_;
  static inline decltype(GetProcAddress)* real_;
  ImportHook hook_{nullptr, "GetProcAddress", Find};
};

// A process whose token the verifier collects.
class DesktopShell {
  ChildProcess process_ = ChildProcess::Idle(WorkPath(L"Windows\\explorer.exe"));
};

// The module is freed on return, so each call searches afresh; an empty text stands for no module.
std::wstring PathOfDownloadComponent() {
  const UniqueModule module = LoadDownloadComponent();
  return module ? GetModulePath(module.get()) : L"";
}

TEST_CASE("the host's own two folders need no signature and come first") {
  const TrustedRoot trusted;
  CHECK(PathOfDownloadComponent() == L"");
  const std::wstring third = InstallFromStock(L"signed\\maker.dll", L"C:\\t\\zve\\zvbwdet2.dll");
  CHECK(PathOfDownloadComponent() == third);
  // Both are installed in rising order of precedence and stay there: the first beats the signed
  // copy, the second beats both.
  for (const wchar_t* place : {L"security\\zmoscan\\zvbwdet2.dll", L"zvbwdet2.dll"}) {
    const std::wstring path = InstallFromStock(L"zvbwdet2.dll", HostPath(place));
    CHECK(PathOfDownloadComponent() == path);
  }
}

TEST_CASE("a module beside the host's folder is loaded only with the maker's valid signature") {
  std::string tampered = ReadBytes(kSignedByMaker);
  // One letter of the DOS stub's message changes. Windows does not run that stub, so the module
  // could still load, but its contents no longer match the signature.
  tampered[tampered.find("DOS mode")] = 'd';
  MakeFile(StockPath(L"tampered.dll"), tampered);
  const struct {
    const wchar_t* module;
    bool loads;
  } cases[] = {{L"signed\\maker.dll", true},
               {L"signed\\delegate.dll", true},
               {L"signed\\stranger.dll", false},
               {L"tampered.dll", false},
               {L"zvbwdet2.dll", false}};
  const TrustedRoot trusted;
  for (const auto& each : cases) {
    INFO(each.module);
    InstallFromStock(each.module, L"C:\\t\\zve\\zvbwdet2.dll");
    CHECK(static_cast<bool>(LoadDownloadComponent()) == each.loads);
  }
}

TEST_CASE("the maker's name counts for nothing under a root that is not trusted") {
  static Texts loaded;
  const ImportHook hook(
      nullptr, "LoadLibraryExW", +[](const wchar_t* path, HANDLE, DWORD) __stdcall {
        loaded.emplace_back(path);
        return LoadLibraryW(path);
      });
  CHECK_FALSE(IsSignedByMaker(kSignedByMaker));
  // Full paths in the system folder keep a library of the same name elsewhere from being picked
  // up.
  CHECK(loaded == Texts{AppendPathName(GetSystemFolder(), L"wintrust.dll"),
                        AppendPathName(GetSystemFolder(), L"Crypt32.dll")});
}

TEST_CASE("a file on a share is opened as a desktop's user, whose old tokens are closed") {
  static const auto is_on_share = [](const wchar_t* path) { return path[0] == L'\\'; };
  const DesktopShell shell;
  const TrustedRoot trusted;
  const ImportHook share(
      nullptr, "CreateFileW",
      +[](const wchar_t* path, DWORD access, DWORD sharing, SECURITY_ATTRIBUTES* security,
          DWORD creation, DWORD flags, HANDLE model) __stdcall {
        // Only an impersonating thread is given a real file here; the empty path makes the open
        // fail otherwise, so a true result proves the impersonation.
        if (is_on_share(path)) path = IsImpersonating() ? kSignedByMaker.c_str() : L"";
        return Real<decltype(CreateFileW)>(L"kernel32", "CreateFileW")(
            path, access, sharing, security, creation, flags, model);
      });
  static std::vector<HANDLE> tokens;
  const ImportHook watch(
      nullptr, "ImpersonateLoggedOnUser", +[](HANDLE token) __stdcall {
        tokens.push_back(token);
        return Real<decltype(ImpersonateLoggedOnUser)>(L"advapi32",
                                                       "ImpersonateLoggedOnUser")(token);
      });
  CHECK(IsSignedByMaker(L"\\\\files.example\\zve\\zvbwdet2.dll"));
  CHECK_FALSE(IsImpersonating());

  REQUIRE(tokens.size() == 1);
  static bool closed = false;
  // Hooked after the first check, so the close that is seen belongs to the second: the token is
  // kept between checks.
  const ImportHook closing(
      nullptr, "CloseHandle", +[](HANDLE handle) __stdcall {
        closed |= handle == tokens[0];
        return Real<decltype(CloseHandle)>(L"kernel32", "CloseHandle")(handle);
      });
  CHECK(IsSignedByMaker(kSignedByMaker));
  CHECK(closed);
}

TEST_CASE("a crash in the system's check is a refusal") {
  static int calls = 0;
  const FakeTrust trust([](HWND window, GUID*, void*) __stdcall->HRESULT {
    ++calls;
    // The window passed is not a readable address, so this read faults; volatile keeps the
    // compiler from dropping it.
    return *reinterpret_cast<volatile HRESULT*>(window);
  });
  CHECK_FALSE(IsSignedByMaker(kSignedByMaker));
  CHECK_FALSE(IsSignedByMaker(kSignedByMaker));
  CHECK(calls == 2);
}

TEST_CASE("the verifier serves one thread at a time") {
  static std::atomic<int> inside = 0, alone = 0;
  const FakeTrust trust([](HWND, GUID*, void*) __stdcall->HRESULT {
    // Counts entries that find nobody inside. With two threads taking turns it reaches 2; if they
    // overlapped, the second would see inside at 2 and alone would stay 1.
    if (++inside == 1) ++alone;
    Sleep(200);
    --inside;
    return TRUST_E_NOSIGNATURE;
  });
  struct {
    void Run() const { IsSignedByMaker(kSignedByMaker); }
  } checker;
  UniqueHandle threads[] = {StartMemberThread(checker), StartMemberThread(checker)};
  for (UniqueHandle& thread : threads) JoinThread(thread);
  CHECK(alone == 2);
}

}  // namespace
}  // namespace zjunksweep

// The built ZJunkSweep.dll, as a host sees it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/platform/unique_resource.h"
#include "support/fixture.h"
#include "support/registry.h"
#include "zjunksweep/zjunksweep.h"

namespace zjunksweep {

// Loaded for as long as this lives; its objects must go first.
class Library {
 public:
  // From beside the host.
  Library();
  explicit Library(const std::wstring& path);

  HMODULE module() const { return module_.get(); }
  BOOL GetInterface(const GUID& id, void** out) const;

  template <typename Interface>
  UniqueRef<Interface> Create() const {
    void* object = nullptr;
    Require(GetInterface(Interface::kId, &object), L"GetInterface");
    return UniqueRef<Interface>(static_cast<Interface*>(object));
  }

 private:
  UniqueModule module_;
};

// The suite's whole key, so that what the library stores there ends with the test.
class SuiteKey : public TestKey {
 public:
  SuiteKey() : TestKey(HKEY_LOCAL_MACHINE, L"Software\\Velmarin") {}

  // Works only before the first record.
  void SetLogLevel(uint32_t level) const {
    Set(L"Antivirus\\sysopt", L"LogLevel", DwordValue(level));
  }
};

// The texts of the records, without their headers, that the DLL and the code linked into the test
// have logged.
std::vector<std::wstring> ReadLog();
// Whether some record contains the text.
bool WasLogged(std::wstring_view text);

}  // namespace zjunksweep

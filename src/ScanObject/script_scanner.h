#pragma once

#include <string>
#include <vector>

#include "ScanObject/system_fixer_client.h"

namespace zjunksweep {

// Has the system-fixer module run the scripts that rules name.
class ScriptScanner final : public SystemFixerClient {
 public:
  void Init() { LoadFixer(); }
  void Uninit() { UnloadFixer(); }
  void Reset() { ForgetStop(); }

  // False when the module is not loaded, refuses the script or is stopped.
  bool Scan(const std::wstring& script_id);
  // What the last script reported, unchecked.
  std::vector<std::wstring> GetPaths() const { return paths_; }

  HRESULT ZJS_CALL OnItem(const ZSysDoctScanResultItem* entry) override;

 private:
  void Collect(const ZSysDoctScanResultItem& entry) override;

  std::vector<std::wstring> paths_;
};

ScriptScanner& GetScriptScanner();

}  // namespace zjunksweep

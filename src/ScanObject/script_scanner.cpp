#include "ScanObject/script_scanner.h"

namespace zjunksweep {

bool ScriptScanner::Scan(const std::wstring& script_id) {
  paths_.clear();
  return RunTask(FixerTaskCode::kScriptScan, script_id.c_str());
}

HRESULT ScriptScanner::OnItem(const ZSysDoctScanResultItem* entry) {
  if (entry == nullptr) return E_FAIL;
  CollectIfScanning(*entry);
  return S_OK;
}

void ScriptScanner::Collect(const ZSysDoctScanResultItem& entry) {
  paths_.emplace_back(entry.Value(L"path"));
}

ScriptScanner& GetScriptScanner() {
  static ScriptScanner scanner;
  return scanner;
}

}  // namespace zjunksweep

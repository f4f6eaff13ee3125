#pragma once

#include <map>
#include <string>

#include "FalseAlarmKiller/false_alarm_killer.h"
#include "core/formats/xml.h"
#include "core/platform/dll_edge.h"
#include "uninstallitem/soft_record.h"
#include "zjunksweep/uninstall_engine.h"

namespace zjunksweep {

class ZUninstallEngine final : public IZUninstallEngine {
 public:
  ~ZUninstallEngine() { Uninit(); }

  HRESULT ZJS_CALL Init() override;
  HRESULT ZJS_CALL Uninit() override;
  ULONG ZJS_CALL AddRef() override { return references_.Increment(); }
  ULONG ZJS_CALL Release() override { return references_.Release(this); }
  BOOL ZJS_CALL GetResidualItem(const wchar_t* install_info, const wchar_t* soft_key,
                                IResidualItem** item) override;

 private:
  // Ends at the first fault in the file, and keeps what it has read until then.
  void LoadZrcData();
  void ParseSoftList(const TiXmlElement& list);
  // False when the item belongs to no program of the list.
  bool _ParseItem(const TiXmlElement& item);
  void AddResidualItem(const SoftRecord& record);

  RefCount references_;
  bool initialized_ = false;
  // By soft id. Each gathers the rules of all its program's items.
  std::map<std::wstring, SoftRecord> soft_records_;
  // By item name: the program's record as it stood after that item.
  std::map<std::wstring, SoftRecord> prototypes_;
  ZJunkSweepFalseAlarmKiller filter_;
};

}  // namespace zjunksweep

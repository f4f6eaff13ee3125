#include "uninstallitem/uninstall_engine.h"

#include <memory>
#include <utility>

#include "core/deletion/api_module.h"
#include "core/formats/tq_dat_lib.h"
#include "core/log/log.h"
#include "core/platform/host_paths.h"
#include "uninstallitem/item_rules.h"
#include "uninstallitem/residual_item.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kRuleFileName[] = L"zrcdata.dat";

// Whether some uninstall engine has loaded it; the first to end unloads it for all.
bool api_module_loaded = false;

}  // namespace

HRESULT ZUninstallEngine::Init() {
  GuardEdge([&] { filter_.Start(); });
  if (!std::exchange(initialized_, true)) {
    GuardEdge([&] {
      if (!api_module_loaded) api_module_loaded = LoadApiModule() == S_OK;
      LoadZrcData();
    });
  }
  return S_OK;
}

HRESULT ZUninstallEngine::Uninit() {
  GuardEdge([&] { filter_.Stop(); });
  if (std::exchange(initialized_, false)) {
    soft_records_.clear();
    prototypes_.clear();
    if (std::exchange(api_module_loaded, false)) UnloadApiModule();
  }
  return S_OK;
}

BOOL ZUninstallEngine::GetResidualItem(const wchar_t* install_info, const wchar_t* soft_key,
                                       IResidualItem** item) {
  if (install_info == nullptr || soft_key == nullptr || item == nullptr) return FALSE;
  return GuardEdge(FALSE, [&] {
    const auto prototype = prototypes_.find(soft_key);
    if (prototype == prototypes_.end()) return FALSE;
    auto copy = std::make_unique<ZResidualItemIml>(prototype->second);
    if (filter_.IsResidualFiltered(copy->GetSoftId())) return FALSE;
    copy->Locate(install_info);
    *item = copy.release();
    return TRUE;
  });
}

void ZUninstallEngine::LoadZrcData() {
  const auto fail = [](const wchar_t* reason) { ZLOG(kInfo) << reason; };
  const auto text = TqDatLibLoadText(DataFilePath(kRuleFileName));
  if (!text) return fail(L"LoadFile Failed!");
  TiXmlDocument document;
  if (!ParseXmlText(*text, document)) return fail(L"ParseXML Failed!");
  const TiXmlElement* root = document.FirstChildElement("zrc");
  if (root == nullptr) return fail(L"pXmlUninstall NULL!");
  const TiXmlElement* list = root->FirstChildElement("softlist");
  if (list == nullptr) return fail(L"pXmlList NULL!");

  ParseSoftList(*list);
  for (const TiXmlElement& item : ChildElements(root, "item")) {
    if (!_ParseItem(item)) return fail(L"_ParseItem Failed!");
  }
  ZLOG(kWarning) << L"------------------- Success! -----------------";
}

void ZUninstallEngine::ParseSoftList(const TiXmlElement& list) {
  for (const TiXmlElement& soft : ChildElements(&list, "soft")) {
    const SoftRecord record{.soft_id = AttributeText(soft, "id"),
                            .soft_name = AttributeText(soft, "name")};
    if (!record.soft_id.empty() && !record.soft_name.empty())
      soft_records_.try_emplace(record.soft_id, record);
  }
}

bool ZUninstallEngine::_ParseItem(const TiXmlElement& item) {
  const auto stored = soft_records_.find(AttributeText(item, "softid"));
  if (stored == soft_records_.end()) return false;
  SoftRecord& record = stored->second;
  record.item_name = AttributeText(item, "name");
  AppendItemRules(item, record);
  AddResidualItem(record);
  return true;
}

void ZUninstallEngine::AddResidualItem(const SoftRecord& record) {
  prototypes_.try_emplace(record.item_name, record);
}

}  // namespace zjunksweep

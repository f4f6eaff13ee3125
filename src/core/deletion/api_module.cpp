#include "core/deletion/api_module.h"

#include <utility>

#include "core/deletion/helper_interfaces.h"
#include "core/platform/modules.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kModuleName[] = L"zvapi.dll";

struct ApiModule {
  ~ApiModule() { provider->Uninitialize(); }

  UniqueModule module;
  UniqueRef<IZVApiProvider> provider;
  ZVApiTable table{};
};

// Not a static owner: when we are unloaded, no other module may be called or freed.
ApiModule* loaded_api = nullptr;

UniqueModule FindAndLoadModule() {
  const HMODULE present = GetModuleHandleW(kModuleName);
  UniqueModule module = present != nullptr ? LoadModule(GetModulePath(present)) : UniqueModule();
  return module ? std::move(module) : LoadModuleBySearch(kModuleName);
}

}  // namespace

HRESULT LoadApiModule() {
  if (loaded_api != nullptr) return S_OK;
  UniqueModule module = FindAndLoadModule();
  const auto create = FindExport<GetClassObjectFunction>(module.get(), "DllGetClassObject");
  if (create == nullptr) return E_FAIL;

  void* object = nullptr;
  HRESULT result = create(IZVApiProvider::kClassId, IZVApiProvider::kId, &object);
  UniqueRef<IZVApiProvider> provider(static_cast<IZVApiProvider*>(object));
  if (FAILED(result)) return result;
  if (!provider) return E_FAIL;
  result = provider->Initialize();
  if (FAILED(result)) return result;

  std::unique_ptr<ApiModule> api(new ApiModule{std::move(module), std::move(provider)});
  uint32_t size = sizeof api->table;
  result = api->provider->FillTable(IZVApiProvider::kWholeTable, &api->table, &size);
  if (FAILED(result)) return result;
  if (size != sizeof api->table) return E_FAIL;
  loaded_api = api.release();
  return S_OK;
}

HRESULT UnloadApiModule() {
  const std::unique_ptr<ApiModule> api(std::exchange(loaded_api, nullptr));
  return api ? S_OK : E_INVALIDARG;
}

bool DeleteViaApi(const std::wstring& path) {
  const bool has_own = loaded_api != nullptr && loaded_api->table.delete_file != nullptr;
  return (has_own ? loaded_api->table.delete_file : DeleteFileW)(path.c_str());
}

}  // namespace zjunksweep

#include "core/platform/win32.h"

#include "ConfigParser/ignore_manager.h"
#include "EnumDisk/disk_enum_engine.h"
#include "core/platform/dll_edge.h"
#include "core/platform/host_product.h"
#include "engine/junk_sweep_engine.h"
#include "reg_clean/reg_backup_restorer.h"
#include "uninstallitem/uninstall_engine.h"
#include "zjunksweep/zjunksweep.h"

namespace zjunksweep {
namespace {

// Every object is born with the one reference that its host gets.
template <typename Interface, typename Object>
bool CreateIfAskedFor(const GUID& id, void** out) {
  if (id != Interface::kId) return false;
  *out = static_cast<Interface*>(new Object);
  return true;
}

bool CreateObject(const GUID& id, void** out) {
  return CreateIfAskedFor<IZJunkSweepEngine, ZJunkSweepEngine>(id, out) ||
         CreateIfAskedFor<IZTrashIgnoreMgr, ZSoftTrashIgnoreMgr>(id, out) ||
         CreateIfAskedFor<IZCleanRegBackup, ZCleanRegBackup>(id, out) ||
         CreateIfAskedFor<IZDiskEnumEngine, ZDiskEnumEngine>(id, out) ||
         CreateIfAskedFor<IZUninstallEngine, ZUninstallEngine>(id, out);
}

}  // namespace

extern "C" BOOL ZJS_CALL GetInterface(const GUID& id, void** out) {
  return GuardEdge(FALSE, [&] { return out != nullptr && CreateObject(id, out); });
}

}  // namespace zjunksweep

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    zjunksweep::GuardEdge([] { zjunksweep::GetHostProduct(); });
    DisableThreadLibraryCalls(module);
  }
  return TRUE;
}

/*
 * Redirects an import by overwriting its slot in a loaded module's import address table.
 * `FindSlot` walks the PE headers to that slot, and `Store` writes the replacement and later the
 * original back. Calls that do not go through the slot, such as those by an address from
 * `GetProcAddress`, are unaffected.
 */
#include "support/import_hook.h"

#include <stdexcept>
#include <string>

namespace zjunksweep {

void** ImportHook::FindSlot(HMODULE module, const char* name) {
  char* const base =
      reinterpret_cast<char*>(module != nullptr ? module : GetModuleHandleW(nullptr));
  const auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const DWORD imports =
      headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports);
       library->Name != 0; ++library) {
    // The two tables run in parallel: one keeps the names, the other holds the addresses that the
    // loader filled in.
    auto** slot = reinterpret_cast<void**>(base + library->FirstThunk);
    for (auto* entry = reinterpret_cast<DWORD*>(base + library->OriginalFirstThunk); *entry != 0;
         ++entry, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL(*entry)) continue;
      if (std::string_view(base + *entry + offsetof(IMAGE_IMPORT_BY_NAME, Name)) == name)
        return slot;
    }
  }
  throw std::runtime_error(std::string(name) + " is not imported");
}

void ImportHook::Store(void* function) {
  DWORD protection = 0;
  // The slot may lie in a read-only page, where a plain write would crash.
  VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &protection);
  *slot_ = function;
  VirtualProtect(slot_, sizeof *slot_, protection, &protection);
}

}  // namespace zjunksweep

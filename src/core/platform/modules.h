// Finding and loading modules. Nothing here looks in the current directory, where anyone may have
// planted one.
#pragma once

#include "core/platform/win32.h"

#include <cstdint>
#include <optional>
#include <string>

#include "core/platform/unique_resource.h"
#include "zjunksweep/abi.h"

namespace zjunksweep {

// The module that this code is linked into.
HMODULE ThisModule();

// Null means the host's executable. Empty when the name cannot be read.
std::wstring GetModulePath(HMODULE module);
// Without a trailing backslash, unless it is a drive's root.
std::wstring GetModuleFolder(HMODULE module);

// Loads nothing for a path that is not absolute. The module's imports are looked for in its own
// folder first, and never in the current directory or along PATH where the system allows. The
// last error tells why it failed.
UniqueModule LoadModule(const std::wstring& path);
UniqueModule LoadSystemModule(std::wstring_view name);
// Looks in the host's folder, the process's DLL folder, the system folders and the Windows folder,
// in that order. Never along PATH.
UniqueModule LoadModuleBySearch(std::wstring_view relative_path);

// `Function` is a pointer type. Null when the module or the export is missing.
template <typename Function>
Function FindExport(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The export through which most of the suite's modules hand out their objects.
using GetClassObjectFunction = HRESULT(ZJS_CALL*)(const GUID& class_id, const GUID& interface_id,
                                                  void** out);
inline constexpr char kSuiteClassObjectExport[] = "ZVDllGetClassObject";

// The four 16-bit fields of the file version, the most significant first.
std::optional<uint64_t> GetFileVersion(const std::wstring& path);

}  // namespace zjunksweep

// Everything that a host of ZJunkSweep.dll compiles against.
//
// Load the library, look up "GetInterface", and ask it for one of the five objects. Rule files and
// state files lie in `data` beside the host's executable. Release every object before unloading the
// library.
#pragma once

#include "zjunksweep/clean_reg_backup.h"
#include "zjunksweep/disk_enum_engine.h"
#include "zjunksweep/junk_sweep_engine.h"
#include "zjunksweep/trash_ignore_mgr.h"
#include "zjunksweep/uninstall_engine.h"

namespace zjunksweep {

// The library's one export. `id` is the `kId` of an interface. On TRUE, `*out` is a new object that
// holds one reference, which the host ends with the interface's `Release`. On FALSE (an unknown id,
// a null `out`, no memory), `*out` is untouched. May be called from any thread.
using GetInterfaceFunction = BOOL(ZJS_CALL*)(const GUID& id, void** out);

}  // namespace zjunksweep

#pragma once

#include <cstdint>

namespace zjunksweep {

// Calls by number, as another module or a host in plain C does.
template <typename Result = int32_t>
Result CallSlot(void* object, int slot, auto... arguments) {
  using Function = Result(__stdcall*)(void*, decltype(arguments)...);
  return (*static_cast<Function**>(object))[slot](object, arguments...);
}

}  // namespace zjunksweep

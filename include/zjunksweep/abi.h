// The binary conventions that every interface of the library follows.
//
// The library is 32-bit. `GetInterface` is `__stdcall`, as is every slot and callback, which takes
// its object first, so a host in plain C can call by slot number. No interface has a virtual
// destructor or an overloaded name, which keeps the tables the same under every compiler. No
// exception leaves a slot, and none may leave a callback. Texts are zero-terminated UTF-16.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#define ZJS_CALL __stdcall

static_assert(sizeof(void*) == 4, "ZJunkSweep.dll can only be loaded into a 32-bit process");

namespace zjunksweep {

// The message that `header` begins, or null when it is a message of another type.
template <typename Message, typename Header>
const Message* MessageAs(const Header* header) {
  return header->type == Message::kType ? reinterpret_cast<const Message*>(header) : nullptr;
}

}  // namespace zjunksweep

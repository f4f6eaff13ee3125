#pragma once

#include <functional>

namespace zjunksweep {

// Runs `body` and abandons it when the system raises an exception in it, such as an access
// violation. No destructor runs then, so what the body works on must be owned outside it.
void CatchStructuredExceptions(const std::function<void()>& body);

}  // namespace zjunksweep

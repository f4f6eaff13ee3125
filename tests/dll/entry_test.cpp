#include "core/platform/modules.h"
#include "support/library.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

TEST_CASE("GetInterface refuses an unknown id and a null pointer, and writes nothing") {
  const Library library;
  int marker = 0;
  void* out = &marker;
  CHECK_FALSE(library.GetInterface(GUID{1}, &out));
  CHECK(out == &marker);
  CHECK_FALSE(library.GetInterface(IZJunkSweepEngine::kId, nullptr));
  CHECK(GetFileVersion(GetModulePath(library.module())) >= uint64_t{1} << 48);
}

}  // namespace

}  // namespace zjunksweep

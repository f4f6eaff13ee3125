/*
 * Checks what GetInterface hands out: bad requests are refused without touching the output
 * pointer, and good ones give independent objects whose reference counts start at one.
 */
#include "core/platform/modules.h"
#include "dll/scarce_memory.h"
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
  // The major version sits in the top 16 bits, so this asks for 1.0 or later.
  CHECK(GetFileVersion(GetModulePath(library.module())) >= uint64_t{1} << 48);
}

TEST_CASE("each object is a new one with one reference, and none is made without memory") {
  const Library library;
  const auto check = [&]<typename Interface>(UniqueRef<Interface> first) {
    auto second = library.Create<Interface>();
    CHECK(first.get() != second.get());
    CHECK(second->AddRef() == 2);
    // Here release() takes the pointer out of its holder, so that the holder does not drop the
    // reference a second time.
    CHECK(first.release()->Release() == 0);
    CHECK(second->Release() == 1);
    CHECK(second.release()->Release() == 0);

    const ScarceMemory none(library, 0);
    // Only an address to recognise; nothing reads what it points to.
    void* out = &second;
    CHECK_FALSE(library.GetInterface(Interface::kId, &out));
    CHECK(out == &second);
  };
  check(library.Create<IZJunkSweepEngine>());
  check(library.Create<IZTrashIgnoreMgr>());
  check(library.Create<IZCleanRegBackup>());
  check(library.Create<IZDiskEnumEngine>());
  check(library.Create<IZUninstallEngine>());
}

}  // namespace

}  // namespace zjunksweep

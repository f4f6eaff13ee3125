#include "dll/machine.h"
#include "dll/scarce_memory.h"
#include "support/reg_backup.h"

namespace zjunksweep {
namespace {

// Lets `failing_count` allocations fail at points that are spread evenly over the operation. The
// library is fresh at the first point, so that its process-wide objects meet the shortage too.
void CheckShortages(const Machine& machine, Machine::Operation operation, int failing_count) {
  constexpr int kPoints = 20;
  const auto run = [&](const Library& library, int allowed_count) {
    CAPTURE(allowed_count);
    machine.PlantJunk();
    // The restorer needs something to restore.
    if (operation == &Machine::RestoreRegistry) machine.Sweep(library);
    std::pair<Texts, int> seen_and_requests;
    {
      const ScarceMemory memory(library, allowed_count, failing_count);
      seen_and_requests = {(machine.*operation)(library), memory.requests()};
    }
    if (!machine.HasRegistryJunk()) machine.RestoreRegistry(library);
    CHECK(machine.HasRegistryJunk());
    REQUIRE(machine.Losses() == Texts{});
    if (operation == &Machine::IgnoreItem)
      REQUIRE(machine.IgnoreItem(library) == Texts{L"ignored 2"});
    DeleteFileW(RegBackupPath().c_str());
    return seen_and_requests;
  };
  const auto [all, requests] = run(Library(), INT_MAX);
  const Library library;
  for (int allowed = 0; allowed < requests; allowed += requests / kPoints + 1)
    run(library, allowed);
  CHECK(run(library, INT_MAX).first == all);
}

void CheckAllObjects(int failing_count) {
  Machine machine;
  machine.InstallModules();
  for (const Machine::Operation operation : Machine::kOperations)
    CheckShortages(machine, operation, failing_count);
}

TEST_CASE("when memory runs out for good, nothing crashes and nothing is lost") {
  CheckAllObjects(INT_MAX);
}

TEST_CASE("when one allocation fails, what follows spares what it would have spared") {
  CheckAllObjects(1);
}

TEST_CASE_FIXTURE(Machine,
                  "an engine that runs out of memory as it shuts down lets its modules go") {
  InstallModules();
  PlantJunk();
  const Library library;
  const auto engine = library.Create<IZJunkSweepEngine>();
  REQUIRE(engine->Initialize() == S_OK);
  engine->AddScanItem(kFirstRogueSoftItem);
  REQUIRE(engine->Scan() == S_OK);
  REQUIRE(GetModuleHandleW(L"zsysfixer.dll") != nullptr);
  {
    const ScarceMemory memory(library, 0);
    engine->Uninitialize();
  }
  CHECK(GetModuleHandleW(L"zsysfixer.dll") == nullptr);
}

TEST_CASE_FIXTURE(Machine, "no failed allocation passes for a missing or damaged filter") {
  const Library library;
  for (int allowed = 0;; ++allowed) {
    CAPTURE(allowed);
    const auto engine = library.Create<IZUninstallEngine>();
    const ScarceMemory memory(library, allowed, 1);
    engine->Init();
    IResidualItem* item = nullptr;
    REQUIRE_FALSE(engine->GetResidualItem(L"", L"filtered", &item));
    if (memory.requests() <= allowed) break;
  }
  CHECK_FALSE(WasLogged(L"Deserialize fail"));
}

}  // namespace
}  // namespace zjunksweep

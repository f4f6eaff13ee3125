// A machine with work for all five objects, and a host that does that work.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "support/download.h"
#include "support/library.h"
#include "support/test.h"

namespace zjunksweep {

// Every kind of file that the library reads is in place, and next to all junk lies something that
// must be spared. The host's operations tell what they saw, and go on after a failure wherever a
// careful host may. An access violation ends the process, also one that the loader would swallow.
class Machine {
 public:
  Machine();
  ~Machine();

  // All of the suite's other modules. The download brings the filter that is there already.
  void InstallModules();
  // Puts back what the host's operations remove, and forgets the day's failures.
  void PlantJunk() const;
  // What should have been spared and is gone.
  Texts Losses() const;
  // Whether the registry has all that a sweep removes.
  bool HasRegistryJunk() const;

  // The junk scan engine: a scan alone, and a scan with its clean. The clean fails on one file and
  // on one registry entry.
  Texts Survey(const Library& library) const { return RunEngine(library, false); }
  Texts Sweep(const Library& library) const { return RunEngine(library, true); }
  // Adds the item 8 to the ignore list, which has the item 7.
  Texts IgnoreItem(const Library& library) const;
  Texts RestoreRegistry(const Library& library) const;
  Texts EnumerateDisks(const Library& library) const;
  Texts RemoveLeftovers(const Library& library) const;

  using Operation = Texts (Machine::*)(const Library&) const;
  // One for each object.
  static constexpr Operation kOperations[] = {&Machine::Sweep, &Machine::IgnoreItem,
                                              &Machine::RestoreRegistry, &Machine::EnumerateDisks,
                                              &Machine::RemoveLeftovers};
  Texts UseAllObjects(const Library& library) const;

  // Runs inside each callback of the junk scan engine and of the enumeration.
  std::function<void()> on_message = [] {};

 private:
  // The start-up entry "resisting" is not removed.
  static LSTATUS WINAPI RefuseResistingEntry(HKEY key, const wchar_t* name);
  Texts RunEngine(const Library& library, bool cleans) const;

  SuiteKey suite_key_;
  TestKey program_key_;
  std::optional<DownloadServer> server_;
};

}  // namespace zjunksweep

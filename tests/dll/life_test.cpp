// Unloading the library, and the ways in which its host may end.
#include <map>

#include "core/formats/container_codec.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "core/text/numbers.h"
#include "dll/machine.h"
#include "dll/scarce_memory.h"
#include "support/files.h"
#include "support/process_usage.h"
#include "support/sealing.h"
#include "support/stock.h"

namespace zjunksweep {
namespace {

// Tells a child that ended at the planned moment from one that ran to its end or failed.
constexpr DWORD kEndedEarly = 77;

bool IsLibraryLoaded() { return GetModuleHandleW(L"ZJunkSweep.dll") != nullptr; }

TEST_CASE_FIXTURE(Machine,
                  "a hundred rounds of loading, using and unloading leave nothing behind") {
  constexpr size_t kRounds = 100;
  constexpr size_t kLogHandles = 2;
  InstallModules();
  // What the stand-ins and the system's own libraries lose at each unload is not ours.
  std::vector<UniqueModule> pinned;
  for (const wchar_t* name : {L"zhandler.dll", L"zsysfixer.dll", L"zvapi.dll", L"zvbwdet2.dll",
                              L"security\\zmoscan\\zup\\zupcore.dat"})
    pinned.push_back(LoadModule(HostPath(name)));
  // One full round. The library is a local, so it is unloaded when this returns, and the junk is
  // planted anew because equal findings need an equal start.
  const auto run_round = [&] {
    PlantJunk();
    const Library library;
    const Texts seen = UseAllObjects(library);
    const ScarceMemory throws(library, 0, 1);
    void* object = nullptr;
    CHECK_FALSE(library.GetInterface(IZJunkSweepEngine::kId, &object));
    return seen;
  };
  // Two rounds go before the baseline, so that what is set up once on first use is not counted as
  // a loss.
  const Texts first = run_round();
  run_round();

  const size_t threads = CountThreads();
  const size_t handles = CountHandles();
  const size_t free_slots = CountFreeThreadLocalSlots();
  const size_t heap_bytes = HeapBytesInUse();
  for (size_t round = 0; round < kRounds; ++round) {
    REQUIRE(run_round() == first);
    REQUIRE_FALSE(IsLibraryLoaded());
  }
  CHECK(CountThreads() == threads);
  CHECK(CountHandles() <= handles + kRounds * kLogHandles);
  CHECK(CountFreeThreadLocalSlots() == free_slots);
  // The system's caches come and go, but by less than one block a round.
  CHECK(HeapBytesInUse() < heap_bytes + kRounds * MEMORY_ALLOCATION_ALIGNMENT);
}

// All five objects, started and never shut down.
struct StartedObjects {
  explicit StartedObjects(const Library& library)
      : engine(library.Create<IZJunkSweepEngine>()),
        ignore_list(library.Create<IZTrashIgnoreMgr>()),
        restorer(library.Create<IZCleanRegBackup>()),
        enumeration(library.Create<IZDiskEnumEngine>()),
        uninstall(library.Create<IZUninstallEngine>()) {
    CHECK(engine->Initialize() == S_OK);
    for (const uint32_t item_id : {11u, 21u, 31u, kFirstRogueSoftItem})
      engine->AddScanItem(item_id);
    CHECK(engine->Scan() == S_OK);
    ignore_list->Init(nullptr);
    enumeration->Init();
    uninstall->Init();
  }

  UniqueRef<IZJunkSweepEngine> engine;
  UniqueRef<IZTrashIgnoreMgr> ignore_list;
  UniqueRef<IZCleanRegBackup> restorer;
  UniqueRef<IZDiskEnumEngine> enumeration;
  UniqueRef<IZUninstallEngine> uninstall;
};

TEST_CASE_FIXTURE(Machine, "the library unloads after objects that were only released") {
  InstallModules();
  const size_t threads = CountThreads();
  for (int round = 0; round < 2; ++round) {
    // Both temporaries end with this statement, the objects first and the library after them, so
    // the objects are released while its code is still loaded.
    StartedObjects{Library()};
    CHECK_FALSE(IsLibraryLoaded());
    CHECK(CountThreads() == threads);
  }
}

TEST_CASE("a host may exit with its objects alive, also from a callback") {
  // The case starts itself again as a child for each moment. The role is empty in the parent,
  // which only checks exit codes; the child plays the moment that its role names.
  const std::wstring role = ChildRole();
  if (role.empty()) {
    // It clears away what the children leave.
    const Machine machine;
    for (const wchar_t* moment : {L"idle", L"clean", L"enumeration"}) {
      CAPTURE(moment);
      CHECK(RunAsChild(L"objects alive", moment) == kEndedEarly);
    }
    return;
  }
  Machine machine;
  machine.InstallModules();
  ResetEvent(UniqueHandle(OpenEventW(EVENT_MODIFY_STATE, FALSE, L"DownloadGate")).get());
  const Library library;
  const StartedObjects objects(library);
  // In the cleaning role the exit waits until the registry junk is gone, so it falls in the middle
  // of a sweep; the enumeration ends at its first message.
  machine.on_message = [&] {
    if (role == L"enumeration" || !machine.HasRegistryJunk()) ExitProcess(kEndedEarly);
  };
  // ExitProcess runs no destructors of locals, so all five objects are still alive.
  if (role == L"idle") ExitProcess(kEndedEarly);
  role == L"clean" ? machine.Sweep(library) : machine.EnumerateDisks(library);
}

// Set in the child only. Below zero it no longer ends anything, so a number past the last step
// lets the child finish.
std::atomic<int> steps_left;

void EndAtLastStep() {
  if (--steps_left == 0) TerminateProcess(GetCurrentProcess(), kEndedEarly);
}

// Only the log and SQLite write at a position.
BOOL WINAPI WriteInHalves(HANDLE file, const void* bytes, DWORD size, DWORD* written,
                          OVERLAPPED* position) {
  if (position != nullptr) return WriteFile(file, bytes, size, written, position);
  // A kill between the halves leaves a torn file. An odd size splits unevenly: 5 bytes go as 2 and
  // 3, and written reports 5.
  const DWORD half = size / 2;
  WriteFile(file, bytes, half, written, nullptr);
  EndAtLastStep();
  const BOOL result =
      WriteFile(file, static_cast<const char*>(bytes) + half, size - half, written, nullptr);
  *written += half;
  return result;
}

BOOL WINAPI MoveOrEnd(const wchar_t* from, const wchar_t* to, DWORD flags) {
  // Counted before the move, so the kill falls after the new file is complete and before it takes
  // the old one's place.
  EndAtLastStep();
  return MoveFileExW(from, to, flags);
}

TEST_CASE("a host that is killed while it saves leaves each state file old or new") {
  Machine machine;
  const std::string new_filter = SealBytes("[softs]\r\ncount=0\r\n");
  if (!ChildRole().empty()) {
    steps_left = ParseInt32(ChildRole());
    const Library library;
    // Only the library's own imports are hooked, so files that the test itself writes do not count
    // as steps.
    const ImportHook write_hook(library.module(), "WriteFile", WriteInHalves);
    const ImportHook move_hook(library.module(), "MoveFileExW", MoveOrEnd);
    machine.IgnoreItem(library);
    machine.Sweep(library);
    InstallFromStock(L"zvbwdet2.dll");
    const DownloadServer server(new_filter, L"y");
    library.Create<IZUninstallEngine>()->Init();
    return;
  }
  // A mark is a text that tells the new version of a file once it is decoded; the file without one
  // is compared whole with new_filter.
  const std::pair<const wchar_t*, const char*> news[] = {{L"trashign.dat", "long name"},
                                                         {L"strash.dat", "locked.tmp"},
                                                         {L"sregtrash.dat", "resisting"},
                                                         {L"zclearak.dat", nullptr}};
  // Keyed by address, which works because both loops take the names from news.
  std::map<const wchar_t*, std::string> olds;
  for (const auto& [name, mark] : news) olds[name] = ReadBytes(DataFilePath(name));
  int step = 1;
  for (bool killed = true; killed; ++step) {
    // Kills at step 1, 2 and so on, until a child gets through; after that last run each file must
    // be new.
    killed = RunAsChild(L"killed while it saves", std::to_wstring(step)) == kEndedEarly;
    for (const auto& [name, mark] : news) {
      CAPTURE(step);
      CAPTURE(name);
      const std::string bytes = ReadBytes(DataFilePath(name));
      const bool is_new = mark == nullptr
                              ? bytes == new_filter
                              : DecodeContainer(bytes).value_or("").find(mark) != std::string::npos;
      CHECK((is_new || (killed && bytes == olds[name])));
    }
    DeleteFileW(HostPath(L"zvbwdet2.dll").c_str());
  }
  // The loop leaves step one above the number of runs. Four files with a write and a move each
  // need 8 steps, so a smaller count would mean that the hooks were missed.
  CHECK(step > 2 * std::ssize(news));
}

}  // namespace
}  // namespace zjunksweep

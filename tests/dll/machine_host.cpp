// The operations of the machine's host.
#include <algorithm>

#include "core/text/strings.h"
#include "dll/machine.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/test_volume.h"

namespace zjunksweep {
namespace {

constexpr uint32_t kItems[] = {11, 12, 21, 31, kFirstRogueSoftItem, kLastRegistryItem};

template <typename Interface>
UniqueRef<Interface> TryCreate(const Library& library) {
  void* object = nullptr;
  library.GetInterface(Interface::kId, &object);
  return UniqueRef<Interface>(static_cast<Interface*>(object));
}

struct Transcript {
  // Only failures are written down.
  bool Succeeds(const wchar_t* slot, auto result) {
    const bool succeeded = static_cast<uint32_t>(result) == 0;
    if (!succeeded) lines.push_back(Concat(slot, L" failed"));
    return succeeded;
  }

  void Add(std::wstring_view what, uint64_t number) {
    lines.push_back(Concat(what, L" ", std::to_wstring(number)));
  }

  void AddSorted(std::wstring_view what, Texts texts) {
    std::ranges::sort(texts);
    for (const std::wstring& text : texts) lines.push_back(Concat(what, L" ", text));
  }

  Texts lines;
};

void ReadCatalogue(IZJunkSweepEngine& engine, Transcript& seen) {
  seen.Succeeds(L"RefreshInstallState", engine.RefreshInstallState());
  uint32_t category_count = 0;
  engine.GetCategoryCount(&category_count);
  for (uint32_t index = 0; index < category_count; ++index) {
    uint32_t id = 0;
    uint32_t present_count = 0;
    engine.GetCategory(index, &id, nullptr);
    engine.GetCategoryItemCounts(id, &present_count, nullptr);
  }
  seen.Add(L"categories", category_count);
}

void ReadResults(IZJunkSweepEngine& engine, Transcript& seen) {
  uint32_t count = 0;
  const wchar_t* text = nullptr;
  engine.QueryItemDetails(11, &count);
  engine.GetItemDetail(0, nullptr, nullptr, nullptr, &text);
  engine.GetSubItemCount(11, &count);
  engine.GetSubItemName(11, 1, &text);
  engine.IsItemProgramRunning(11);
  engine.GetRogueSoftInfo(kFirstRogueSoftItem, 0, &text, &text, 0);
  count = 0;
  engine.GetRogueTypeCount(&count);
  seen.Add(L"rogue types", count);
}

// An item is cleaned only when the engine has taken what is to be left out of it.
void SelectForClean(IZJunkSweepEngine& engine) {
  for (const uint32_t item_id : kItems) {
    if (item_id != 11 ||
        (engine.ExcludeSubItem(item_id, 1) == S_OK &&
         engine.SelectSubItemByPath(item_id, WorkPath(L"junk\\chosen.tmp").c_str()) == S_OK)) {
      engine.SelectCleanItem(item_id, RunningProgramPolicy::kSkip);
    }
  }
}

struct EnumCallback final : IZDiskEnumCallback {
  explicit EnumCallback(const std::function<void()>& action) : on_message(action) {}

  void ZJS_CALL OnEnumMessage(const DiskEnumMessage* message, uint32_t /*reserved*/) override {
    if (const auto* file = MessageAs<FileFoundMessage>(message)) found.push_back(file->path);
    on_message();
  }

  void ZJS_CALL OnSpecialFileMessage(const DiskEnumMessage* message, uint32_t) override {
    const auto* file = MessageAs<SpecialFileMessage>(message);
    if (file != nullptr && file->deleted != 0) deleted.push_back(file->path);
  }

  const std::function<void()>& on_message;
  Texts found;
  Texts deleted;
};

}  // namespace

Texts Machine::RunEngine(const Library& library, bool cleans) const {
  RecordingCallback host;
  host.on_message = [&](const TrashEngineMessage&) { on_message(); };
  const auto engine = TryCreate<IZJunkSweepEngine>(library);
  if (!engine) return {};
  Transcript seen;
  engine->SetCallback(&host);
  engine->SetIncludeRegistryCategory(1);
  seen.Succeeds(L"Initialize", engine->Initialize());
  ReadCatalogue(*engine, seen);
  // As a host does between scans: what an earlier engine of the process found is forgotten.
  engine->Reset();
  for (const uint32_t item_id : kItems) engine->AddScanItem(item_id);
  seen.Succeeds(L"Scan", engine->Scan());
  seen.AddSorted(L"found", host.LinesOf(EntryFoundMessage::kType));
  ReadResults(*engine, seen);
  if (cleans) {
    const UniqueHandle lock = LockAgainstAll(WorkPath(L"junk\\locked.tmp"));
    const ImportHook resist(library.module(), "RegDeleteValueW", RefuseResistingEntry);
    SelectForClean(*engine);
    seen.Succeeds(L"Clean", engine->Clean());
    seen.AddSorted(L"cleaned", host.LinesOf(EntryCleanedMessage::kType));
  }
  EngineState state{};
  engine->GetState(&state);
  CHECK((state != EngineState::kScanning && state != EngineState::kCleaning));
  seen.Succeeds(L"Uninitialize", engine->Uninitialize());
  return seen.lines;
}

Texts Machine::IgnoreItem(const Library& library) const {
  const auto list = TryCreate<IZTrashIgnoreMgr>(library);
  if (!list) return {};
  Transcript seen;
  seen.Succeeds(L"Init", list->Init(nullptr));
  list->AddIgnore(8, 1, L"a part with a long name", nullptr);
  uint32_t whole_count = 0;
  uint32_t part_count = 0;
  list->GetIgnoredItemCount(&whole_count);
  list->GetPartIgnoredCount(&part_count);
  seen.Add(L"ignored", whole_count + part_count);
  seen.Succeeds(L"Uninit", list->Uninit(TRUE));
  return seen.lines;
}

Texts Machine::RestoreRegistry(const Library& library) const {
  const auto restorer = TryCreate<IZCleanRegBackup>(library);
  if (!restorer) return {};
  Transcript seen;
  uint32_t newest_count = 0;
  uint32_t total_count = 0;
  wchar_t time[32];
  seen.Succeeds(L"GetSummary",
                restorer->GetSummary(&newest_count, time, &total_count, time, std::size(time)));
  seen.Add(L"backed up", total_count);
  seen.Succeeds(L"RestoreAll", restorer->RestoreAll());
  return seen.lines;
}

Texts Machine::EnumerateDisks(const Library& library) const {
  TestVolumes volumes(library);
  volumes[L'D'].AddRealTree();
  EnumCallback host(on_message);
  const auto engine = TryCreate<IZDiskEnumEngine>(library);
  if (!engine) return {};
  Transcript seen;
  engine->SetCallback(&host);
  seen.Succeeds(L"Init", engine->Init());
  uint32_t rule_count = 0;
  engine->QueryRuleIds(1, &rule_count);
  seen.Add(L"enumeration rules", rule_count);
  seen.Succeeds(L"Scan", engine->Scan());
  for (const std::wstring& path : host.found) engine->AddSpecialFile(path.c_str());
  seen.Succeeds(L"DealWithSpecialFiles", engine->DealWithSpecialFiles());
  seen.AddSorted(L"deleted", host.deleted);
  seen.Succeeds(L"Uninit", engine->Uninit());
  return seen.lines;
}

Texts Machine::RemoveLeftovers(const Library& library) const {
  const auto engine = TryCreate<IZUninstallEngine>(library);
  if (!engine) return {};
  Transcript seen;
  seen.Succeeds(L"Init", engine->Init());
  for (const wchar_t* name : {L"filtered", L"installed", L"gone"}) {
    IResidualItem* object = nullptr;
    engine->GetResidualItem(L"", name, &object);
    const UniqueRef<IResidualItem> item(object);
    if (!item || !item->IsResidual()) continue;
    item->ScanResidual();
    seen.Add(Concat(L"leftovers of ", name), item->GetFileCount());
    item->Clean();
  }
  seen.Succeeds(L"Uninit", engine->Uninit());
  return seen.lines;
}

Texts Machine::UseAllObjects(const Library& library) const {
  Texts lines;
  for (const Operation operation : kOperations) {
    for (std::wstring& line : (this->*operation)(library)) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace zjunksweep

// The junk scan engine of the built DLL, as a host drives it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/library.h"

namespace zjunksweep {

// One item of a rule database. `body` is what stands inside its element in the list of softs.
struct TestItem {
  uint32_t id = 0;
  uint32_t category_id = 1;
  std::string body;
  // Further attributes of that element, and of the one that lists the item in its category.
  std::string attributes;
  std::string list_attributes;
};

// The categories come in the order of their first items, and are named "Category 1" and so on; the
// items "Item 7" and so on.
std::string RuleXml(const std::vector<TestItem>& items);
// An item's body with these rules as the sub-item `sub_id`, named "Sub 3" and so on.
std::string Rules(std::string_view rules, uint32_t sub_id = 0, uint32_t level = 0);
// An item's body in which "%m%" in the rules stands for `value`, as the program that the mapping
// "m" reads has it.
std::string MappedRules(std::wstring_view value, std::string_view rules);
// A rule for a folder below the working folder.
std::string Dir(std::wstring_view folder, std::string_view attributes = R"(wildcard="*")");

// Writes each message as one line, with the working folder cut from paths:
//
//   "1"  "3 category"  "5 category item name"  "8 item rule sub"  "7 path"
//   "6 category item count bytes"  "4 category count bytes"  "2"
//   "100"  "102 category"  "104 category item"  "106 status path"
//   "105 category item count bytes"  "103 category count bytes"  "101"  and progress as "50%"
class RecordingCallback final : public IZTrashEngineCallback {
 public:
  struct FoundEntry {
    EntryFoundMessage message;  // less its path
    std::wstring path;
  };

  void ZJS_CALL OnScanMessage(const TrashEngineMessage* message, uint32_t reserved) override;
  void ZJS_CALL OnCleanMessage(const TrashEngineMessage* message, uint32_t reserved) override;
  void ZJS_CALL OnProgress(uint32_t percent) override;
  uint8_t ZJS_CALL IsCancelled() override { return cancelled; }

  // The lines that begin with this type and a blank, without them.
  std::vector<std::wstring> LinesOf(TrashEngineMessageType type) const;

  std::vector<std::wstring> lines;
  std::vector<FoundEntry> found;
  bool cancelled = false;
  // Runs inside the callback, after a message has become `lines.back()`.
  std::function<void(const TrashEngineMessage& message)> on_message;

 private:
  void Record(const TrashEngineMessage& message, std::wstring fields);
};

// An initialised engine with a recording callback. Files that `Initialize` reads must be in place
// before it is made.
class TestEngine {
 public:
  explicit TestEngine(std::string_view rule_xml);
  explicit TestEngine(std::initializer_list<TestItem> items) : TestEngine(RuleXml(items)) {}
  ~TestEngine() { engine_->Uninitialize(); }

  IZJunkSweepEngine* get() const { return engine_.get(); }
  IZJunkSweepEngine* operator->() const { return get(); }
  HMODULE module() const { return library_.module(); }

  // Each empties the recording, adds the items to the selection and runs. `Scan` gives the paths
  // that were reported and `Clean` the "status path" of each entry, both sorted.
  std::vector<std::wstring> Scan(std::initializer_list<uint32_t> item_ids);
  std::vector<std::wstring> Clean(std::initializer_list<uint32_t> item_ids,
                                  RunningProgramPolicy policy = RunningProgramPolicy::kSkip);

  RecordingCallback host;

 private:
  std::vector<std::wstring> Run(HRESULT (ZJS_CALL IZJunkSweepEngine::*task)(),
                                TrashEngineMessageType entry_type);

  Library library_;
  UniqueRef<IZJunkSweepEngine> engine_ = library_.Create<IZJunkSweepEngine>();
};

// Stores the rule database where the engine looks for it.
void InstallRules(std::string_view rule_xml);

}  // namespace zjunksweep

#include "support/engine.h"

#include <algorithm>
#include <utility>

#include "core/platform/host_paths.h"
#include "core/text/encoding.h"
#include "core/text/strings.h"
#include "support/files.h"

namespace zjunksweep {
namespace {

std::string Attribute(const std::string& name, const std::string& value) {
  return ' ' + name + "=\"" + value + "\" ";
}

std::string Attribute(const std::string& name, uint32_t value, const std::string& prefix = {}) {
  return Attribute(name, prefix + std::to_string(value));
}

std::string GroupXml(uint32_t category_id, const std::vector<TestItem>& items) {
  std::string xml = "<item" + Attribute("gid", category_id) +
                    Attribute("description", category_id, "Category ") + "><softlist>";
  for (const TestItem& item : items) {
    if (item.category_id != category_id) continue;
    xml += "<soft" + Attribute("id", item.id) + Attribute("name", item.id, "Item ") +
           item.list_attributes + "/>";
  }
  return xml + "</softlist></item>";
}

std::wstring Numbers(auto... numbers) { return ((L' ' + std::to_wstring(numbers)) + ...); }

std::wstring ShortPath(std::wstring_view path) {
  const std::wstring folder = WorkPath() + L'\\';
  return std::wstring(path.starts_with(folder) ? path.substr(folder.size()) : path);
}

std::wstring DescribeScan(const TrashEngineMessage* message) {
  if (const auto* m = MessageAs<CategoryScanBeginMessage>(message)) return Numbers(m->category_id);
  if (const auto* m = MessageAs<CategoryScanEndMessage>(message))
    return Numbers(m->category_id, m->entry_count, m->bytes);
  if (const auto* m = MessageAs<ItemScanBeginMessage>(message))
    return Numbers(m->category_id, m->item_id) + L' ' + m->name;
  if (const auto* m = MessageAs<ItemScanEndMessage>(message))
    return Numbers(m->category_id, m->item_id, m->entry_count, m->bytes);
  if (const auto* m = MessageAs<EntryFoundMessage>(message)) return L' ' + ShortPath(m->path);
  if (const auto* m = MessageAs<WorkItemNoticeMessage>(message))
    return Numbers(m->item_id, m->rule_id, m->sub_id);
  return message->type < TrashEngineMessageType::kCleanBegin ? L"" : L" misdirected";
}

std::wstring DescribeClean(const TrashEngineMessage* message) {
  if (const auto* m = MessageAs<CategoryCleanBeginMessage>(message)) return Numbers(m->category_id);
  if (const auto* m = MessageAs<CategoryCleanEndMessage>(message))
    return Numbers(m->category_id, m->entry_count, m->bytes);
  if (const auto* m = MessageAs<ItemCleanBeginMessage>(message))
    return Numbers(m->category_id, m->item_id);
  if (const auto* m = MessageAs<ItemCleanEndMessage>(message))
    return Numbers(m->category_id, m->item_id, m->entry_count, m->bytes);
  if (const auto* m = MessageAs<EntryCleanedMessage>(message))
    return Numbers(m->status) + L' ' + ShortPath(m->path);
  return message->type >= TrashEngineMessageType::kCleanBegin ? L"" : L" misdirected";
}

std::wstring TypeText(TrashEngineMessageType type) {
  return std::to_wstring(static_cast<uint32_t>(type));
}

}  // namespace

std::string RuleXml(const std::vector<TestItem>& items) {
  std::string groups;
  std::string softs;
  for (const TestItem& item : items) {
    if (&*std::ranges::find(items, item.category_id, &TestItem::category_id) == &item)
      groups += GroupXml(item.category_id, items);
    softs += "<item" + Attribute("soft", item.id) + item.attributes + '>' + item.body + "</item>";
  }
  return R"(<rules version="1.2"><groupdes>)" + groups + "</groupdes><softs>" + softs +
         "</softs></rules>";
}

std::string Rules(std::string_view rules, uint32_t sub_id, uint32_t level) {
  return "<os><execute" + Attribute("name", sub_id, "Sub ") + Attribute("subid", sub_id) +
         Attribute("level", level) + '>' + std::string(rules) + "</execute></os>";
}

std::string MappedRules(std::wstring_view value, std::string_view rules) {
  static int count = 0;
  const std::wstring json = Concat(L"{\"v\": \"", ReplaceAll(value, L"\\", L"\\\\"), L"\"}");
  const std::wstring file =
      MakeFile(WorkPath(L"mappings\\" + std::to_wstring(++count)), WideToUtf8String(json));
  return "<os><mapping><jsonConfig" + Attribute("name", "m") + Attribute("structure", "v") +
         Attribute("fileName", WideToUtf8String(file)) + "/></mapping><execute" +
         Attribute("subid", "0") + '>' + std::string(rules) + "</execute></os>";
}

std::string Dir(std::wstring_view folder, std::string_view attributes) {
  return "<dir" + Attribute("path", WideToUtf8String(WorkPath(folder))) + std::string(attributes) +
         "/>";
}

void InstallRules(std::string_view rule_xml) {
  MakeContainer(DataFilePath(L"zaccclear.dat"), rule_xml);
}

void RecordingCallback::OnScanMessage(const TrashEngineMessage* message, uint32_t /*reserved*/) {
  if (const auto* entry = MessageAs<EntryFoundMessage>(message)) {
    found.push_back({*entry, ShortPath(entry->path)});
    found.back().message.path = nullptr;
  }
  Record(*message, DescribeScan(message));
}

void RecordingCallback::OnCleanMessage(const TrashEngineMessage* message, uint32_t /*reserved*/) {
  Record(*message, DescribeClean(message));
}

void RecordingCallback::OnProgress(uint32_t percent) {
  lines.push_back(std::to_wstring(percent) + L'%');
}

void RecordingCallback::Record(const TrashEngineMessage& message, std::wstring fields) {
  lines.push_back(TypeText(message.type) + std::move(fields));
  if (on_message) on_message(message);
}

std::vector<std::wstring> RecordingCallback::LinesOf(TrashEngineMessageType type) const {
  const std::wstring start = TypeText(type) + L' ';
  std::vector<std::wstring> texts;
  for (const std::wstring& line : lines) {
    if (line.starts_with(start)) texts.push_back(line.substr(start.size()));
  }
  return texts;
}

TestEngine::TestEngine(std::string_view rule_xml) {
  InstallRules(rule_xml);
  engine_->SetCallback(&host);
  Require(engine_->Initialize() == S_OK, L"Initialize");
}

std::vector<std::wstring> TestEngine::Scan(std::initializer_list<uint32_t> item_ids) {
  for (const uint32_t item_id : item_ids) engine_->AddScanItem(item_id);
  return Run(&IZJunkSweepEngine::Scan, TrashEngineMessageType::kEntryFound);
}

std::vector<std::wstring> TestEngine::Clean(std::initializer_list<uint32_t> item_ids,
                                            RunningProgramPolicy policy) {
  for (const uint32_t item_id : item_ids) engine_->SelectCleanItem(item_id, policy);
  return Run(&IZJunkSweepEngine::Clean, TrashEngineMessageType::kEntryCleaned);
}

std::vector<std::wstring> TestEngine::Run(HRESULT (ZJS_CALL IZJunkSweepEngine::*task)(),
                                          TrashEngineMessageType entry_type) {
  host.lines.clear();
  host.found.clear();
  Require((engine_.get()->*task)() == S_OK, L"Scan or Clean");
  std::vector<std::wstring> entries = host.LinesOf(entry_type);
  std::ranges::sort(entries);
  return entries;
}

}  // namespace zjunksweep

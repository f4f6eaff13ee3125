#include "core/deletion/delete_helper.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/deletion/api_module.h"
#include "core/deletion/scan_globals.h"
#include "core/files/path_text.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "core/registry/reg_key.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "core/text/wildcard.h"

namespace zjunksweep {
namespace {

// Volatile, with one value "item id:path" for each file that was handed over.
constexpr wchar_t kRecordsKey[] = L"Software\\Velmarin\\junksweepbc";

bool Applies(SpecialOperation::Condition condition, bool layers_mode) {
  using enum SpecialOperation::Condition;
  return condition == kAlways || condition == (layers_mode ? kInLayersMode : kOutsideLayersMode);
}

}  // namespace

ZDeleteHelper& ZDeleteHelper::Instance() {
  static ZDeleteHelper instance;
  return instance;
}

// This runs while we are unloaded, when no other module may be called or freed.
ZDeleteHelper::~ZDeleteHelper() {
  std::ignore = handler_.release();
  handler_module_.release();
}

bool ZDeleteHelper::Init() {
  LoadRecords();
  initialized_ = true;
  api_loaded_ = api_loaded_ || LoadApiModule() == S_OK;
  return api_loaded_ && (handler_ || LoadHandler());
}

void ZDeleteHelper::Uninit() {
  if (handler_) handler_->Uninitialize();
  handler_.reset();
  handler_module_.reset();
  if (api_loaded_) UnloadApiModule();
  initialized_ = api_loaded_ = false;
}

bool ZDeleteHelper::LoadHandler() {
  handler_module_ = LoadModule(HostPath(L"security\\zmoscan\\zhandler.dll"));
  if (!handler_module_) handler_module_ = LoadModule(HostPath(L"zhandler.dll"));
  const auto create =
      FindExport<GetClassObjectFunction>(handler_module_.get(), kSuiteClassObjectExport);
  void* object = nullptr;
  if (create == nullptr || create(IZFileHandler::kClassId, IZFileHandler::kId, &object) != S_OK)
    return false;
  handler_.reset(static_cast<IZFileHandler*>(object));
  return handler_ != nullptr;
}

void ZDeleteHelper::AddFileEntry(uint32_t item_id, std::wstring pattern,
                                 SpecialOperation operation) {
  // Every load of the rule database brings the same entries again.
  std::vector<FileEntry>& entries = file_entries_[item_id];
  FileEntry entry{std::move(pattern), operation};
  if (std::ranges::find(entries, entry) == entries.end()) entries.push_back(std::move(entry));
}

SpecialOperation ZDeleteHelper::FindFileEntry(std::wstring_view path, uint32_t item_id) const {
  const auto entries = file_entries_.find(item_id);
  if (entries == file_entries_.end()) return {};
  for (const FileEntry& entry : entries->second) {
    if (WildcardMatchNoCase(entry.pattern, GetFileNameOfPath(path))) return entry.operation;
  }
  return {};
}

bool ZDeleteHelper::DeleteFile(const std::wstring& path, uint32_t item_id,
                               SpecialOperation operation) {
  using enum SpecialOperation::Code;
  const bool layers_mode = GetScanLayersState().enabled;
  if (ZScanGlobals::Instance().IsFlagSet() || !Applies(operation.condition, layers_mode))
    return false;
  if (operation.code == kHandOver && !layers_mode) return HandOver(path, item_id);
  return (operation.code == kDeleteViaApi || operation.code == kHandOver) && initialized_ &&
         DeleteViaApi(path);
}

bool ZDeleteHelper::HandOver(const std::wstring& path, uint32_t item_id) {
  if (!handler_ || handler_->TakeOverFile(path.c_str()) == 0) return false;
  AddRecord(path, item_id);
  return true;
}

bool ZDeleteHelper::IsRecorded(uint32_t item_id, std::wstring_view path) const {
  const auto paths = records_.find(item_id);
  return paths != records_.end() && paths->second.contains(path);
}

void ZDeleteHelper::AddRecord(const std::wstring& path, uint32_t item_id) {
  records_[item_id].insert(path);
  // Were the suite's key created volatile along with ours, no lasting key could be made below it.
  RegKey::Create(HKEY_LOCAL_MACHINE, GetParentFolder(kRecordsKey), KEY_READ);
  RegKey::Create(HKEY_LOCAL_MACHINE, kRecordsKey, KEY_ALL_ACCESS, RegView::kDefault,
                 REG_OPTION_VOLATILE)
      .WriteDword(std::to_wstring(static_cast<int32_t>(item_id)) + L':' + path, 0);
}

void ZDeleteHelper::LoadRecords() {
  RegEnumValues(HKEY_LOCAL_MACHINE, kRecordsKey, RegView::kDefault,
                [&](const std::wstring& name, const RegValue&) {
                  if (const auto record = SplitAtFirst(name, L':'))
                    records_[ParseUInt32(record->before)].emplace(record->after);
                  return true;
                });
}

}  // namespace zjunksweep

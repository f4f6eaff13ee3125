#include "EnumDisk/disk_enum_engine.h"

#include "core/files/link_guard.h"
#include "core/files/link_watch.h"
#include "core/files/normal_path.h"
#include "core/platform/privileges.h"
#include "core/platform/scope_exit.h"

namespace zjunksweep {
namespace {

int32_t DriveNumber(const std::wstring& drive) { return drive[0] - L'A'; }

// Holds the folders on the way while the file goes, so that nothing there can change.
bool DeleteSpecialFile(const std::wstring& path, LinkGuard& links) {
  const FolderHold hold = links.HoldFolderOf(path);
  if (hold.way == FolderHold::Way::kBehindNewLink) return false;
  if (RemoveHeldEntry(hold, EntryShape::kFile)) return true;
  const DWORD error = GetLastError();
  return DealWithSepcialFile(path, GetHeldEntryFate(hold), error);
}

}  // namespace

void ZDiskEnumEngine::SendEnumMessage(const auto& message) const {
  if (callback_ != nullptr && was_initialized_) callback_->OnEnumMessage(&message.header, 0);
}

void ZDiskEnumEngine::SendSpecialFileMessage(const auto& message) const {
  if (callback_ != nullptr) callback_->OnSpecialFileMessage(&message.header, 0);
}

HRESULT ZDiskEnumEngine::Init() {
  return GuardEdge(E_FAIL, [&] {
    rules_.LoadAccEnumRules();
    EnablePrivilege(L"SeManageVolumePrivilege");
    was_initialized_ = true;
    return S_OK;
  });
}

HRESULT ZDiskEnumEngine::Uninit() {
  rules_.Unload();
  return S_OK;
}

HRESULT ZDiskEnumEngine::Stop() {
  stop_ = true;
  return S_OK;
}

HRESULT ZDiskEnumEngine::Scan() {
  return GuardEdge(E_FAIL, [&] {
    // In this order, so that the watchdog is gone before the flag is cleared.
    const ScopeExit clear_stop([&] { stop_ = false; });
    ZSimpleTimer watchdog;
    watchdog.Start(*this);
    enumer_.EnumNtfsDrives();
    enumer_.ScanAllDrives();
    return S_OK;
  });
}

HRESULT ZDiskEnumEngine::ClearSpecialFiles() {
  special_files_.clear();
  return S_OK;
}

void ZDiskEnumEngine::AddSpecialFile(const wchar_t* path) {
  if (path != nullptr) GuardEdge([&] { special_files_.emplace_back(path); });
}

HRESULT ZDiskEnumEngine::DealWithSpecialFiles() {
  return GuardEdge(E_FAIL, [&] {
    SendSpecialFileMessage(SpecialFilesBeginMessage{});
    LinkOwners owners;
    LinkWatch links;
    // A copy, since the callback may change the list.
    for (const std::wstring& path : std::vector(special_files_)) {
      LinkGuard held(links);
      // The host's text may be spelt in ways that the system's path calls read as another name.
      const std::optional<std::wstring> spelled = SpellAsSystem(path);
      const bool deleted =
          spelled && links.AcceptLinksOf(*spelled, owners) && DeleteSpecialFile(*spelled, held);
      SendSpecialFileMessage(SpecialFileMessage{.deleted = deleted, .path = path.c_str()});
    }
    SendSpecialFileMessage(SpecialFilesEndMessage{});
    return S_OK;
  });
}

BOOL ZDiskEnumEngine::QueryRuleIds(uint32_t kind, uint32_t* count) {
  if (count == nullptr || !IsKnownKind(RuleKind{kind})) return FALSE;
  return GuardEdge(FALSE, [&] {
    rule_ids_ = rules_.GetRuleIds(RuleKind{kind});
    *count = rule_ids_.size();
    return TRUE;
  });
}

BOOL ZDiskEnumEngine::GetRuleId(uint32_t index, uint32_t* id) {
  if (id == nullptr || index >= rule_ids_.size()) return FALSE;
  *id = rule_ids_[index];
  return TRUE;
}

BOOL ZDiskEnumEngine::GetRulePattern(uint32_t kind, uint32_t id, const wchar_t** pattern) {
  const AccEnumRule* rule = rules_.FindRuleByKind({RuleKind{kind}, id});
  if (pattern == nullptr || rule == nullptr) return FALSE;
  *pattern = rule->pattern.text().c_str();
  return TRUE;
}

void ZDiskEnumEngine::OnEnumBegin() { SendEnumMessage(EnumBeginMessage{}); }

void ZDiskEnumEngine::OnEnumEnd(TrashTally totals) {
  SendEnumMessage(EnumEndMessage{.file_count = totals.count, .bytes = totals.bytes});
}

void ZDiskEnumEngine::OnDriveBegin(const std::wstring& drive, DriveSpace space) {
  SendEnumMessage(DriveBeginMessage{.drive_number = DriveNumber(drive),
                                    .drive = drive.c_str(),
                                    .total_bytes = space.total_bytes,
                                    .free_bytes = space.free_bytes});
}

void ZDiskEnumEngine::OnDriveEnd(const std::wstring& drive, TrashTally totals) {
  SendEnumMessage(DriveEndMessage{.drive_number = DriveNumber(drive),
                                  .drive = drive.c_str(),
                                  .file_count = totals.count,
                                  .bytes = totals.bytes});
}

void ZDiskEnumEngine::OnResultListBegin(const std::wstring& drive, RuleKind kind) {
  SendEnumMessage(
      ResultListBeginMessage{.drive = drive.c_str(), .kind = static_cast<uint32_t>(kind)});
}

void ZDiskEnumEngine::OnResultListEnd(const std::wstring& drive, RuleKind kind, TrashTally totals) {
  SendEnumMessage(ResultListEndMessage{.drive = drive.c_str(),
                                       .kind = static_cast<uint32_t>(kind),
                                       .file_count = totals.count,
                                       .bytes = totals.bytes});
}

void ZDiskEnumEngine::OnFileFound(NameMatch match, const std::wstring& path, uint64_t size) {
  SendEnumMessage(FileFoundMessage{.rule_style = static_cast<uint32_t>(match.style),
                                   .kind = static_cast<uint32_t>(match.rule.kind),
                                   .bytes = size,
                                   .path = path.c_str(),
                                   .rule_id = match.rule.id});
}

}  // namespace zjunksweep

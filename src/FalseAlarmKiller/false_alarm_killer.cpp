#include "FalseAlarmKiller/false_alarm_killer.h"

#include <algorithm>
#include <optional>

#include "FalseAlarmKiller/counted_section.h"
#include "FalseAlarmKiller/reg_filter.h"
#include "core/files/file_io.h"
#include "core/files/path_text.h"
#include "core/formats/sealed_codec.h"
#include "core/log/log.h"
#include "core/platform/modules.h"
#include "core/text/encoding.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "core/threads/path_lock.h"

namespace zjunksweep {
namespace {

// The plain text, in the thread's code page unless it has a byte-order mark. Nothing when the file
// is missing, damaged, or held for longer than a scan of it takes; `is_missing` tells the first.
std::optional<std::wstring> _DeCryptFile(const std::wstring& sealed_path, bool& is_missing) {
  std::string bytes;
  const SharedRead read = ReadSharedFile(sealed_path, bytes);
  is_missing = read == SharedRead::kMissing;
  const auto payload = read == SharedRead::kRead ? DecodeSealed(bytes) : std::nullopt;
  if (!payload) return std::nullopt;
  return DecodeIniBytes(*payload, CP_THREAD_ACP);
}

uint32_t ParseId(std::wstring_view text) { return static_cast<uint32_t>(ParseInt32(text)); }

std::vector<uint32_t> ReadIds(const IniText& text, const wchar_t* section_name) {
  const CountedSection section = ReadCountedSection(text, section_name);
  std::vector<uint32_t> ids;
  ids.reserve(section.values.size() + 1);
  for (const std::wstring& value : section.values) ids.push_back(ParseId(value));
  // A missing key is an empty text, which is the number 0.
  if (section.values.size() < section.count) ids.push_back(0);
  return ids;
}

auto ReadIdPairs(const IniText& text, const wchar_t* section_name) {
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  for (const std::wstring& value : ReadCountedSection(text, section_name).values) {
    if (const auto halves = SplitAtFirst(value, L','))
      pairs.emplace_back(ParseId(halves->before), ParseId(halves->after));
  }
  return pairs;
}

template <typename Value>
bool IsListed(const std::vector<Value>& list, const Value& value) {
  return std::ranges::find(list, value) != list.end();
}

}  // namespace

void ZJunkSweepFalseAlarmKiller::Start() {
  if (InitFilterFilePath()) downloader_.StartDownload(ZJS_FILTER_ADDRESS, path_);
}

void ZJunkSweepFalseAlarmKiller::Stop() {
  downloader_.Stop();
  loaded_ = false;
}

bool ZJunkSweepFalseAlarmKiller::InitFilterFilePath() {
  const std::wstring folder = GetModuleFolder(ThisModule());
  if (folder.empty()) return false;
  path_ = AppendPathName(folder, L"data\\zclearak.dat");
  return true;
}

void ZJunkSweepFalseAlarmKiller::EnsureLoaded() {
  if (!loaded_) Reload();
}

void ZJunkSweepFalseAlarmKiller::Reload() {
  _LoadFilter();
  // A try before the first `Start` had no file to read, and must not stand in for a later one.
  loaded_ = !path_.empty();
}

void ZJunkSweepFalseAlarmKiller::_LoadFilter() {
  // `Start` may have run out of memory.
  if (path_.empty()) InitFilterFilePath();
  // A download that replaced the file while we read it would have to wait for us.
  const ScopedPathLock turn(path_, kLongestPathTurnMilliseconds);
  bool is_missing = false;
  const auto text = _DeCryptFile(path_, is_missing);
  if (!text) {
    ZLOG(kWarning) << L"ZJunkSweepFalseAlarmKiller::_LoadFilter->_DeCryptFile fail";
    // What it holds may withdraw anything.
    is_unreadable_ = !is_missing && !is_in_use_;
    return;
  }
  ParseFilterFile(IniText(*text));
  is_in_use_ = true;
  is_unreadable_ = false;
}

void ZJunkSweepFalseAlarmKiller::ParseFilterFile(const IniText& text) {
  ids_ = {
      .softs = ReadIds(text, L"softs"),
      .rule_targets = ReadIdPairs(text, L"rules"),
      .full_scan_types = ReadIds(text, L"fullscan_types"),
      .full_scan_sub_ids = ReadIdPairs(text, L"fullscan_subids"),
      .residual_softs = ReadIds(text, L"softuninstall_residual"),
  };
  reg_filter_ = LoadRegFilter(text);
}

std::vector<uint32_t> ZJunkSweepFalseAlarmKiller::GetRuleTargets(uint32_t item_id) {
  EnsureLoaded();
  std::vector<uint32_t> sub_ids;
  for (const auto& [id, sub_id] : ids_.rule_targets) {
    if (id == item_id) sub_ids.push_back(sub_id);
  }
  return sub_ids;
}

bool ZJunkSweepFalseAlarmKiller::IsResidualFiltered(uint32_t soft_id) {
  EnsureLoaded();
  return is_unreadable_ || IsListed(ids_.residual_softs, soft_id);
}

bool ZJunkSweepFalseAlarmKiller::IsSoftFiltered(uint32_t item_id) const {
  return is_unreadable_ || IsListed(ids_.softs, item_id);
}

bool ZJunkSweepFalseAlarmKiller::IsFullScanType(uint32_t type) const {
  return is_unreadable_ || IsListed(ids_.full_scan_types, type);
}

bool ZJunkSweepFalseAlarmKiller::IsFullScanSubId(uint32_t type, uint32_t sub_id) const {
  return is_unreadable_ || IsListed(ids_.full_scan_sub_ids, {type, sub_id});
}

bool ZJunkSweepFalseAlarmKiller::IsRegPathFiltered(std::wstring_view path) const {
  const std::wstring lower_path = ToLowerCopy(path);
  return is_unreadable_ || std::ranges::any_of(reg_filter_, [&](const std::wstring& part) {
           return lower_path.find(part) != std::wstring::npos;
         });
}

}  // namespace zjunksweep

#include "support/test_volume.h"

#include <winioctl.h>
#include <winternl.h>

#include <algorithm>
#include <cstring>
#include <ranges>

#include "core/files/folder_listing.h"
#include "core/files/path_text.h"
#include "core/platform/modules.h"

namespace zjunksweep {
namespace {

constexpr USN kRecordUsn = 0x1'0000'0000;
constexpr USN kNextUsn = kRecordUsn + 8;
constexpr uint64_t kHighestTreeRecord = 1'000'000;

constexpr uint64_t RecordNumber(uint64_t reference) { return reference << 16 >> 16; }

void CollectTree(const std::wstring& folder, uint64_t parent, std::vector<VolumeRecord>& records) {
  for (const FolderEntry& entry : FolderListing::Of(folder, FolderLinks::kListed)) {
    const uint64_t reference = MakeReference(kHighestTreeRecord - records.size(), 7);
    records.push_back({reference, parent, std::wstring(entry.name()), entry.dwFileAttributes});
    if (entry.is_folder() && !IsFolderLink(entry.dwFileAttributes)) {
      CollectTree(AppendPathName(folder, entry.name()), reference, records);
    }
  }
}

// Such as "\Device\HarddiskVolume2".
std::wstring GetObjectName(HANDLE object) {
  static const auto query =
      FindExport<decltype(&NtQueryObject)>(GetModuleHandleW(L"ntdll"), "NtQueryObject");
  struct {
    UNICODE_STRING name;
    wchar_t characters[MAX_PATH];
  } answer{};
  if (query(object, ObjectNameInformation, &answer, sizeof answer, nullptr) != 0) return {};
  return {answer.name.Buffer, answer.name.Length / sizeof(wchar_t)};
}

}  // namespace

std::string EncodeUsnRecord(const VolumeRecord& record) {
  constexpr size_t kNameOffset = offsetof(USN_RECORD, FileName);
  const size_t name_size = record.name.size() * sizeof(wchar_t);
  std::string bytes((kNameOffset + name_size + 7) / 8 * 8, '\0');
  const USN_RECORD header{
      .RecordLength = bytes.size(),
      .MajorVersion = 2,
      .FileReferenceNumber = record.reference,
      .ParentFileReferenceNumber = record.parent,
      .Usn = kRecordUsn,
      .FileAttributes = record.attributes,
      .FileNameLength = static_cast<WORD>(name_size),
      .FileNameOffset = kNameOffset,
  };
  std::memcpy(bytes.data(), &header, kNameOffset);
  std::memcpy(bytes.data() + kNameOffset, record.name.data(), name_size);
  return bytes;
}

void TestVolume::Add(const VolumeRecord& record) {
  const uint64_t number = RecordNumber(record.reference);
  Require(places_.empty() || places_.back().record_number <= number, record.name);
  places_.push_back({number, bytes_.size()});
  bytes_ += EncodeUsnRecord(record);
}

void TestVolume::AddRealTree() {
  std::vector<VolumeRecord> records;
  CollectTree(root_, kRootReference, records);
  for (const VolumeRecord& record : records | std::views::reverse) Add(record);
}

DWORD TestVolume::Control(DWORD code, std::span<const char> request, std::span<char>& answer) {
  if (code == FSCTL_ENUM_USN_DATA && on_read) on_read();
  if (errors.contains(code)) return errors[code];
  switch (code) {
    case FSCTL_QUERY_USN_JOURNAL: return QueryJournal(answer);
    case FSCTL_CREATE_USN_JOURNAL: return CreateJournal(request);
    case FSCTL_ENUM_USN_DATA: return Enumerate(request, answer);
    default: return ERROR_INVALID_FUNCTION;
  }
}

DWORD TestVolume::QueryJournal(std::span<char>& answer) const {
  if (!has_journal) return ERROR_JOURNAL_NOT_ACTIVE;
  const USN_JOURNAL_DATA journal{.UsnJournalID = 1, .NextUsn = kNextUsn};
  if (answer.size() < sizeof journal) return ERROR_INVALID_USER_BUFFER;
  answer = answer.first(sizeof journal);
  std::memcpy(answer.data(), &journal, sizeof journal);
  return ERROR_SUCCESS;
}

// Takes only the default sizes.
DWORD TestVolume::CreateJournal(std::span<const char> request) {
  if (!std::ranges::equal(request, std::string(sizeof(CREATE_USN_JOURNAL_DATA), '\0')))
    return ERROR_INVALID_PARAMETER;
  has_journal = true;
  return ERROR_SUCCESS;
}

DWORD TestVolume::Enumerate(std::span<const char> request, std::span<char>& answer) const {
  MFT_ENUM_DATA range;
  if (request.size() != sizeof range) return ERROR_INVALID_PARAMETER;
  std::memcpy(&range, request.data(), sizeof range);
  const uint64_t start = is_stuck ? 0 : RecordNumber(range.StartFileReferenceNumber);
  const auto first = std::ranges::lower_bound(places_, start, {}, &Place::record_number);
  if (first == places_.end() || range.LowUsn > kRecordUsn || range.HighUsn < kRecordUsn)
    return ERROR_HANDLE_EOF;

  const auto size_up_to = [&](auto place) {
    return (place == places_.end() ? bytes_.size() : place->offset) - first->offset;
  };
  auto end = first;
  while (end != places_.end() && sizeof(uint64_t) + size_up_to(end + 1) <= answer.size()) ++end;
  if (end == first) return ERROR_INSUFFICIENT_BUFFER;

  const uint64_t next_start = std::prev(end)->record_number + 1;
  answer = answer.first(sizeof next_start + size_up_to(end));
  std::memcpy(answer.data(), &next_start, sizeof next_start);
  bytes_.copy(answer.data() + sizeof next_start, size_up_to(end), first->offset);
  return ERROR_SUCCESS;
}

TestVolumes::TestVolumes(const Library& library)
    : hook_(library.module(), "DeviceIoControl", Control) {
  instance_ = this;
}

TestVolume& TestVolumes::operator[](wchar_t letter) {
  const std::wstring drive = {letter, L':'};
  wchar_t device[MAX_PATH] = {};
  Require(QueryDosDeviceW(drive.c_str(), device, MAX_PATH) != 0, drive);
  return volumes_by_device_.try_emplace(device, letter).first->second;
}

BOOL TestVolumes::Control(HANDLE device, DWORD code, void* request, DWORD request_size,
                          void* answer, DWORD answer_size, DWORD* written, OVERLAPPED* overlapped) {
  const auto volume = instance_->volumes_by_device_.find(GetObjectName(device));
  if (volume == instance_->volumes_by_device_.end()) {
    return DeviceIoControl(device, code, request, request_size, answer, answer_size, written,
                           overlapped);
  }
  std::span answer_bytes(static_cast<char*>(answer), answer_size);
  const DWORD error =
      volume->second.Control(code, {static_cast<const char*>(request), request_size}, answer_bytes);
  *written = error == ERROR_SUCCESS ? answer_bytes.size() : 0;
  if (error != ERROR_SUCCESS) SetLastError(error);
  return error == ERROR_SUCCESS;
}

}  // namespace zjunksweep

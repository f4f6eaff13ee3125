/*
 * Opens a volume as a device and lists its file table through control codes. Opening succeeds only
 * with a change journal, whose next sequence number becomes the upper bound of every later
 * listing. Each listing call fills one buffer inside the object, and the caller continues from the
 * start that the answer names.
 */
#include "EnumDisk/ntfs_volume.h"

#include <winioctl.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/log/log.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// Newer systems know longer forms of both, and answer these with version 2 records.
static_assert(sizeof(USN_JOURNAL_DATA) == 56 && sizeof(MFT_ENUM_DATA) == 24);

// With the root's backslash this would open the root folder and not the volume.
UniqueHandle OpenVolume(const std::wstring& root) {
  // "C:\" becomes "\\.\C:". Writing has to be shared, since a mounted volume is in use by others.
  return UniqueHandle(CreateFileW(Concat(L"\\\\.\\", TrimRight(root, L"\\")).c_str(),
                                  GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

std::optional<int64_t> QueryNextUsn(HANDLE volume) {
  USN_JOURNAL_DATA journal{};
  DWORD size = 0;
  if (!DeviceIoControl(volume, FSCTL_QUERY_USN_JOURNAL, nullptr, 0, &journal, sizeof journal, &size,
                       nullptr))
    return std::nullopt;
  return journal.NextUsn;
}

bool CreateUsnJournal(HANDLE volume) {
  // Zero for both sizes lets the system choose them.
  CREATE_USN_JOURNAL_DATA default_sizes{};
  DWORD size = 0;
  return DeviceIoControl(volume, FSCTL_CREATE_USN_JOURNAL, &default_sizes, sizeof default_sizes,
                         nullptr, 0, &size, nullptr);
}

std::nullopt_t LogFailure(std::wstring_view control) {
  ZLOG(kWarning) << L"DeviceIoControl " << control << L" failed. Error number: " << GetLastError();
  return std::nullopt;
}

// The journal's next sequence number.
std::optional<int64_t> EnsureUsnJournal(const UniqueHandle& volume) {
  // Without a handle no query is made, and the last error is still that of the failed opening. No
  // other system call may come in between, or the test below and the log would see a wrong error.
  auto next_usn = volume ? QueryNextUsn(volume.get()) : std::nullopt;
  if (!next_usn && GetLastError() == ERROR_JOURNAL_NOT_ACTIVE) {
    if (!CreateUsnJournal(volume.get())) return LogFailure(L"FSCTL_CREATE_USN_JOURNAL");
    // Asked again because creating a journal does not return its sequence number.
    next_usn = QueryNextUsn(volume.get());
  }
  return next_usn ? next_usn : LogFailure(L"FSCTL_QUERY_USN_JOURNAL");
}

}  // namespace

bool IsNtfsVolume(const std::wstring& root) {
  wchar_t file_system[MAX_PATH + 1] = {};
  return GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, file_system,
                               std::size(file_system)) &&
         std::wstring_view(file_system).starts_with(L"NTFS");
}

NtfsVolume::NtfsVolume(UniqueHandle handle, int64_t next_usn)
    : handle_(std::move(handle)), next_usn_(next_usn) {}

std::optional<NtfsVolume> NtfsVolume::Open(const std::wstring& root) {
  UniqueHandle handle = OpenVolume(root);
  const auto next_usn = EnsureUsnJournal(handle);
  if (!next_usn) return std::nullopt;
  return NtfsVolume(std::move(handle), *next_usn);
}

std::string_view NtfsVolume::ReadRecords(uint64_t start) {
  // The lower bound of 0 takes in files that the journal has never recorded. Files changed after
  // the volume was opened lie above the upper bound and can be left out.
  MFT_ENUM_DATA request{.StartFileReferenceNumber = start, .LowUsn = 0, .HighUsn = next_usn_};
  DWORD size = 0;
  // The end of the table is reported as a failed call too, so the two look alike to the caller.
  if (!DeviceIoControl(handle_.get(), FSCTL_ENUM_USN_DATA, &request, sizeof request, answer_,
                       sizeof answer_, &size, nullptr))
    return {};
  // The view points into this object, so moving or destroying the volume invalidates it.
  return {answer_, std::min<size_t>(size, sizeof answer_)};
}

}  // namespace zjunksweep

#include "core/files/removal.h"

#include <winternl.h>

#include "core/files/file_status.h"
#include "core/files/folder_listing.h"
#include "core/files/path_text.h"
#include "core/log/log.h"
#include "core/platform/modules.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

// The kernel's own calls open a name inside a folder's handle, which the system's file calls of
// Windows XP cannot. Every Windows has them, so they are found at run time only because the
// import library lacks some.
using CreateFileFunction = NTSTATUS(NTAPI*)(HANDLE* file, ACCESS_MASK access,
                                            OBJECT_ATTRIBUTES* attributes, IO_STATUS_BLOCK* io,
                                            LARGE_INTEGER* size, ULONG file_attributes, ULONG share,
                                            ULONG disposition, ULONG options, void* extended,
                                            ULONG extended_size);
using SetInformationFunction = NTSTATUS(NTAPI*)(HANDLE file, IO_STATUS_BLOCK* io, void* information,
                                                ULONG size, int kind);
using StatusToErrorFunction = ULONG(NTAPI*)(NTSTATUS status);

struct NativeFileCalls {
  CreateFileFunction create_file;
  SetInformationFunction set_information;
  StatusToErrorFunction to_error;
};

const NativeFileCalls& GetNativeFileCalls() {
  static const NativeFileCalls calls = [] {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return NativeFileCalls{
        FindExport<CreateFileFunction>(ntdll, "NtCreateFile"),
        FindExport<SetInformationFunction>(ntdll, "NtSetInformationFile"),
        FindExport<StatusToErrorFunction>(ntdll, "RtlNtStatusToDosError"),
    };
  }();
  return calls;
}

constexpr ULONG kOpenExisting = 1;
constexpr ULONG kFolderOnly = 0x1;
constexpr ULONG kSynchronousIo = 0x20;
constexpr ULONG kFileOnly = 0x40;
constexpr ULONG kDeleteOnClose = 0x1000;
constexpr ULONG kForBackup = 0x4000;
constexpr ULONG kOpenLinkItself = 0x200000;
constexpr int kBasicInformation = 4;
constexpr int kDispositionInformation = 13;
constexpr NTSTATUS kNotImplemented = static_cast<NTSTATUS>(0xC0000002);
constexpr NTSTATUS kNameInvalid = static_cast<NTSTATUS>(0xC0000033);
constexpr NTSTATUS kNameNotFound = static_cast<NTSTATUS>(0xC0000034);
constexpr NTSTATUS kDeletePending = static_cast<NTSTATUS>(0xC0000056);

struct BasicInformation {
  LARGE_INTEGER creation_time, last_access_time, last_write_time, change_time;
  ULONG attributes;
};

ULONG ShapeOptions(EntryShape shape) {
  switch (shape) {
    case EntryShape::kFile: return kFileOnly;
    case EntryShape::kFolder: return kFolderOnly | kForBackup;
    case EntryShape::kEither: return kForBackup;
  }
  return 0;
}

// Only one element: an empty name would open the folder itself, and a separator would walk on by
// path. No name of a file may be longer, and not every system says so.
bool IsOneName(std::wstring_view name) {
  constexpr size_t kLongestName = 255;
  return !name.empty() && name.size() <= kLongestName && name != L"." && name != L".." &&
         name.find_first_of(kSeparators) == std::wstring_view::npos;
}

NTSTATUS OpenEntry(HANDLE folder, std::wstring_view name, ACCESS_MASK access, ULONG options,
                   ULONG share, UniqueHandle& entry) {
  const NativeFileCalls& calls = GetNativeFileCalls();
  if (calls.create_file == nullptr) return kNotImplemented;
  if (!IsOneName(name)) return kNameInvalid;
  const auto bytes = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  UNICODE_STRING text{bytes, bytes, const_cast<wchar_t*>(name.data())};
  OBJECT_ATTRIBUTES attributes{sizeof attributes, folder, &text, OBJ_CASE_INSENSITIVE};
  IO_STATUS_BLOCK io{};
  HANDLE opened = nullptr;
  const NTSTATUS status =
      calls.create_file(&opened, access | SYNCHRONIZE, &attributes, &io, nullptr, 0, share,
                        kOpenExisting, options | kSynchronousIo | kOpenLinkItself, nullptr, 0);
  if (NT_SUCCESS(status)) entry = UniqueHandle(opened);
  return status;
}

bool Succeeded(NTSTATUS status) {
  if (NT_SUCCESS(status)) return true;
  const auto to_error = GetNativeFileCalls().to_error;
  SetLastError(to_error != nullptr ? to_error(status) : ERROR_GEN_FAILURE);
  return false;
}

bool SetInformation(HANDLE entry, int kind, auto information) {
  const auto set = GetNativeFileCalls().set_information;
  IO_STATUS_BLOCK io{};
  return Succeeded(set != nullptr ? set(entry, &io, &information, sizeof information, kind)
                                  : kNotImplemented);
}

bool MarkForDeletion(HANDLE entry) {
  return SetInformation(entry, kDispositionInformation, BOOLEAN{TRUE});
}

// Zero would leave the attributes as they are.
bool SetAttributes(HANDLE entry, DWORD attributes) {
  return SetInformation(
      entry, kBasicInformation,
      BasicInformation{.attributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL});
}

// What stays keeps its attributes.
bool RemoveReadOnly(HANDLE entry, EntryShape shape) {
  const DWORD refusal = GetLastError();
  BY_HANDLE_FILE_INFORMATION info;
  const bool may_clear =
      refusal == ERROR_ACCESS_DENIED && GetFileInformationByHandle(entry, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 &&
      ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? shape == EntryShape::kFolder
                                                               : info.nNumberOfLinks == 1);
  if (!may_clear || !SetAttributes(entry, info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY)) {
    SetLastError(refusal);
    return false;
  }
  if (MarkForDeletion(entry)) return true;
  const DWORD error = GetLastError();
  SetAttributes(entry, info.dwFileAttributes);
  SetLastError(error);
  return false;
}

// A folder is never judged: only a file carries what a rule's limits look at.
bool IsStillJunk(HANDLE entry, const RemovalCheck& check) {
  if (!check) return true;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(entry, &info)) return false;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || check(info)) return true;
  SetLastError(kErrorNoLongerJunk);
  return false;
}

}  // namespace

UniqueHandle OpenFolderEntry(HANDLE folder, std::wstring_view name, ACCESS_MASK access,
                             EntryShape shape, DWORD share) {
  UniqueHandle entry;
  Succeeded(OpenEntry(folder, name, access, ShapeOptions(shape), share, entry));
  return entry;
}

bool RemoveFolderEntry(HANDLE folder, std::wstring_view name, EntryShape shape,
                       const RemovalCheck& check) {
  // Most files go at once, as their handle closes.
  if (shape != EntryShape::kFolder && !check) {
    UniqueHandle file;
    if (Succeeded(OpenEntry(folder, name, DELETE, kFileOnly | kDeleteOnClose, kShareAll, file)))
      return true;
    // Also what a folder gives.
    if (GetLastError() != ERROR_ACCESS_DENIED) return false;
  }
  constexpr ACCESS_MASK kToRemove = DELETE | FILE_READ_ATTRIBUTES;
  // The right to change attributes is asked for only where it is granted.
  UniqueHandle entry =
      OpenFolderEntry(folder, name, kToRemove | FILE_WRITE_ATTRIBUTES, shape, kShareAll);
  if (!entry && GetLastError() == ERROR_ACCESS_DENIED)
    entry = OpenFolderEntry(folder, name, kToRemove, shape, kShareAll);
  if (!entry || !IsStillJunk(entry.get(), check)) return false;
  return MarkForDeletion(entry.get()) || RemoveReadOnly(entry.get(), shape);
}

FileFate GetFolderEntryFate(HANDLE folder, std::wstring_view name) {
  UniqueHandle entry;
  switch (OpenEntry(folder, name, FILE_READ_ATTRIBUTES, 0, kShareAll, entry)) {
    case kNameNotFound: return FileFate::kGone;
    case kDeletePending: return FileFate::kOnlyListed;
    default: return FileFate::kPresent;
  }
}

FileFate GetFileFate(const std::wstring& path) {
  if (path.size() >= MAX_PATH || !IsPathMissing(path)) return FileFate::kPresent;
  // A search for the one name costs the same in a folder of any size.
  const std::wstring own_path(StripTrailingSeparators(path));
  FolderListing listing(own_path, FolderLinks::kListed);
  for (const FolderEntry& entry : listing) {
    if (EqualsNoCase(entry.name(), PathFileName(own_path))) return FileFate::kOnlyListed;
  }
  // A folder that may not be listed may still hold the file.
  const DWORD error = listing.error();
  const bool is_unlisted =
      error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  return is_unlisted ? FileFate::kGone : FileFate::kPresent;
}

bool DealWithSepcialFile(const std::wstring& path, FileFate fate, unsigned long error) {
  if (fate == FileFate::kPresent) {
    ZLOG(kWarning) << L"DeleteFile failed, Path: " << path << L" Err: " << error;
  } else {
    ZLOG(kInfo) << L"DealWithSepcialFile, Path: " << path;
  }
  return fate == FileFate::kGone;
}

}  // namespace zjunksweep

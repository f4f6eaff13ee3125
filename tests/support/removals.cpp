#include "support/removals.h"

#include <winternl.h>

#include <cstring>
#include <string_view>
#include <utility>

#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

using DeleteFileFunction = BOOL(WINAPI*)(const wchar_t* path);
using FindExportFunction = FARPROC(WINAPI*)(HMODULE module, const char* name);
using SetInformationFunction = LONG(WINAPI*)(HANDLE file, void* io, void* information, ULONG size,
                                             int kind);

using CreateFileFunction = NTSTATUS(NTAPI*)(HANDLE* file, ACCESS_MASK access,
                                            OBJECT_ATTRIBUTES* attributes, IO_STATUS_BLOCK* io,
                                            LARGE_INTEGER* size, ULONG file_attributes, ULONG share,
                                            ULONG disposition, ULONG options, void* extended,
                                            ULONG extended_size);

constexpr int kDispositionInformation = 13;
constexpr ULONG kFolderOnly = 0x1;
constexpr ULONG kDeleteOnClose = 0x1000;
constexpr NTSTATUS kSharingViolation = static_cast<NTSTATUS>(0xC0000043);

std::function<void()> before_removal;
DeleteFileFunction real_delete_file = nullptr;
FindExportFunction real_find_export = nullptr;
SetInformationFunction real_set_information = nullptr;
CreateFileFunction real_create_file = nullptr;
std::wstring refused_folder_name;

void RunBeforeRemoval() {
  if (before_removal) before_removal();
}

BOOL WINAPI DeleteFileAfterLook(const wchar_t* path) {
  RunBeforeRemoval();
  return real_delete_file(path);
}

LONG WINAPI SetInformationAfterLook(HANDLE file, void* io, void* information, ULONG size,
                                    int kind) {
  if (kind == kDispositionInformation) RunBeforeRemoval();
  return real_set_information(file, io, information, size, kind);
}

NTSTATUS NTAPI CreateFileWithLook(HANDLE* file, ACCESS_MASK access, OBJECT_ATTRIBUTES* attributes,
                                  IO_STATUS_BLOCK* io, LARGE_INTEGER* size, ULONG file_attributes,
                                  ULONG share, ULONG disposition, ULONG options, void* extended,
                                  ULONG extended_size) {
  const UNICODE_STRING& name = *attributes->ObjectName;
  const std::wstring_view text(name.Buffer, name.Length / sizeof(wchar_t));
  if ((options & kFolderOnly) != 0 && !refused_folder_name.empty() &&
      EqualsNoCase(text, refused_folder_name)) {
    return kSharingViolation;
  }
  if ((options & kDeleteOnClose) != 0) RunBeforeRemoval();
  return real_create_file(file, access, attributes, io, size, file_attributes, share, disposition,
                          options, extended, extended_size);
}

bool IsNamed(const char* name, const char* wanted) {
  return reinterpret_cast<uintptr_t>(name) > 0xFFFF && std::strcmp(name, wanted) == 0;
}

// Stands in for the module's own look-ups of the system's calls.
FARPROC WINAPI FindExportWithLook(HMODULE module, const char* name) {
  void* const found = reinterpret_cast<void*>(real_find_export(module, name));
  void* replacement = found;
  if (found != nullptr && IsNamed(name, "NtSetInformationFile")) {
    real_set_information = reinterpret_cast<SetInformationFunction>(found);
    replacement = reinterpret_cast<void*>(SetInformationAfterLook);
  } else if (found != nullptr && IsNamed(name, "NtCreateFile")) {
    real_create_file = reinterpret_cast<CreateFileFunction>(found);
    replacement = reinterpret_cast<void*>(CreateFileWithLook);
  }
  return reinterpret_cast<FARPROC>(replacement);
}

}  // namespace

RemovalHook::RemovalHook(HMODULE module, std::function<void()> before)
    : delete_file_(module, "DeleteFileW", DeleteFileAfterLook),
      find_export_(module, "GetProcAddress", FindExportWithLook) {
  real_delete_file = delete_file_.original<BOOL WINAPI(const wchar_t*)>();
  real_find_export = find_export_.original<FARPROC WINAPI(HMODULE, const char*)>();
  before_removal = std::move(before);
}

RemovalHook::~RemovalHook() { before_removal = nullptr; }

RefusedHolds::RefusedHolds(HMODULE module, std::wstring folder_name)
    : find_export_(module, "GetProcAddress", FindExportWithLook) {
  real_find_export = find_export_.original<FARPROC WINAPI(HMODULE, const char*)>();
  refused_folder_name = std::move(folder_name);
}

RefusedHolds::~RefusedHolds() { refused_folder_name.clear(); }

}  // namespace zjunksweep

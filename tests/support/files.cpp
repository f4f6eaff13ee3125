#include "support/files.h"

#include <shlobj.h>

#include <algorithm>

#include "core/files/dir_iterator.h"
#include "core/files/file_io.h"
#include "core/files/file_status.h"
#include "core/files/path_text.h"
#include "core/formats/tq_dat_lib.h"
#include "core/platform/modules.h"
#include "core/text/strings.h"
#include "support/fixture.h"
#include "support/sealing.h"

namespace zjunksweep {
namespace {

std::string ToUnixPath(const std::wstring& path) {
  const auto convert = FindExport<char*(__cdecl*)(const wchar_t*)>(GetModuleHandleW(L"kernel32"),
                                                                   "wine_get_unix_file_name");
  const char* unix_path = convert != nullptr ? convert(path.c_str()) : nullptr;
  Require(unix_path != nullptr, path);
  return unix_path;
}

}  // namespace

std::wstring WorkPath(std::wstring_view relative_path) {
  return Concat(L"C:\\t\\work", relative_path.empty() ? L"" : L"\\", relative_path);
}

std::wstring MakeFolder(const std::wstring& path) {
  if (IsExistingFolder(path)) return path;
  SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
  Require(IsExistingFolder(path), path);
  return path;
}

std::wstring MakeFile(const std::wstring& path, std::string_view bytes) {
  MakeFolder(GetParentFolder(path));
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  Require(file && WriteFile(file.get(), bytes.data(), bytes.size(), &written, nullptr), path);
  return path;
}

std::wstring MakeContainer(const std::wstring& path, std::string_view text) {
  return MakeFile(path, EncodeContainer(TqDatLibEncodeParam3(1, 0, text).GetEncodeParam()));
}

std::wstring MakeSealedFile(const std::wstring& path, std::string_view payload) {
  return MakeFile(path, SealBytes(payload));
}

// Wine cannot make links, so this asks the Linux kernel underneath it.
std::wstring MakeFolderLink(const std::wstring& path, const std::wstring& target) {
  MakeFolder(GetParentFolder(path));
  const std::string link_name = ToUnixPath(path);
  const std::string target_name = ToUnixPath(MakeFolder(target));
  constexpr int kSymlinkCall = 83;
  int result = kSymlinkCall;
  asm volatile("int $0x80"
               : "+a"(result)
               : "b"(target_name.c_str()), "c"(link_name.c_str())
               : "memory");
  Require(result == 0 && IsFolderLink(GetFileAttributesW(path.c_str())), path);
  return path;
}

std::string ReadBytes(const std::wstring& path) {
  return ReadWholeFile(path, FILE_SHARE_READ | FILE_SHARE_WRITE).value_or("");
}

std::vector<std::wstring> ReadLines(const std::wstring& path) {
  auto lines = SplitTextAtChar(ReplaceAll(Utf8ToWide(ReadBytes(path)), L"\r\n", L"\n"), L'\n');
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::wstring> ListTree(const std::wstring& folder) {
  std::vector<std::wstring> paths;
  DirIterator entries(folder, true, DirIterator::kFiles | DirIterator::kFolders);
  for (std::wstring path; !(path = entries.Next()).empty();) {
    paths.emplace_back(TrimLeft(path.substr(folder.size()), L"\\"));
  }
  std::ranges::sort(paths);
  return paths;
}

void SetAgeInMinutes(const std::wstring& path, int64_t minutes) {
  const UniqueHandle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  const FILETIME time = SecondsToFileTime(NowSeconds() - minutes * kSecondsPerMinute);
  Require(file && SetFileTime(file.get(), nullptr, &time, &time), path);
}

UniqueHandle LockAgainstAll(const std::wstring& path) {
  UniqueHandle file = OpenFileForReading(path, 0);
  Require(static_cast<bool>(file), path);
  return file;
}

}  // namespace zjunksweep

// Reading and writing whole files.
#pragma once

#include "core/platform/win32.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/unique_resource.h"

namespace zjunksweep {

// No file that the library reads whole comes near this; a larger one is taken as damaged.
inline constexpr uint32_t kMaxWholeFileSize = 64 << 20;

UniqueHandle OpenFileForReading(const std::wstring& path, DWORD share_mode = FILE_SHARE_READ);

std::optional<std::string> ReadWholeFile(const std::wstring& path,
                                         DWORD share_mode = FILE_SHARE_READ);

// What a read of a file that others may be replacing found. One that is there but could not be
// read is never to be taken for a missing one, nor saved over.
enum class SharedRead { kRead, kMissing, kUnreadable };

// Reads a file while others may replace it: the read shares reading and deletion, and waits a
// moment for a holder that shares neither, as a scanner of files does.
SharedRead ReadSharedFile(const std::wstring& path, std::string& bytes);

// Writes beside `path` and then replaces it, so a failed write leaves the old file whole; a reader
// of the file is waited for a moment. Removes the temporary files of this file that a killed
// process left, once no writer can still be using them.
bool ReplaceFileContents(const std::wstring& path, std::string_view bytes);

// Puts `from` in the place of `to`, waiting a moment for a holder of `to`, as a scanner of files.
bool MoveOverFile(const std::wstring& from, const std::wstring& to);

// Creates an empty file, and the folders above it. Fails when the file exists.
HRESULT CreateFileWithFolders(const std::wstring& path);

}  // namespace zjunksweep

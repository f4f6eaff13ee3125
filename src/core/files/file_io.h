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

// Writes beside `path` and then replaces it, so a failed write leaves the old file whole. Removes
// the temporary files of this file that a killed process left, once no writer can still be using
// them.
bool ReplaceFileContents(const std::wstring& path, std::string_view bytes);

// For a file that need not outlast the process. One that could not be written whole is removed.
bool WriteScratchFile(const std::wstring& path, std::string_view bytes);

// Creates an empty file, and the folders above it. Fails when the file exists.
HRESULT CreateFileWithFolders(const std::wstring& path);

}  // namespace zjunksweep

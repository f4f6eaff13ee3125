// Whether the file that a text of the registry names is gone. What cannot be judged is present.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/registry/reg_key.h"

namespace zjunksweep {

// What is trimmed from a path or a command.
inline constexpr std::wstring_view kBlanks = L" \t";

// The file test accepts a folder too; the folder test accepts nothing else.
enum class FileTestMode { kFileThenFolder, kFile, kFolder };

// The text may be a path or the bare name of a system file, with quotes, variables or an icon
// index. `view` tells which kind of program wrote it. An empty text is missing. Answers are
// remembered until `ForgetFileTests`.
bool IsFileMissing(const std::wstring& text, RegView view,
                   FileTestMode mode = FileTestMode::kFileThenFolder);
void ForgetFileTests();

// A name below one of the shell's folders; an absolute one stands for itself. Nothing when the
// folder is unknown or the path too long.
std::optional<std::wstring> GetPathInShellFolder(int csidl, const std::wstring& name);

// Below the user's or the common Programs folder.
bool MenuFolderExists(const std::wstring& relative_path, RegView view);

}  // namespace zjunksweep

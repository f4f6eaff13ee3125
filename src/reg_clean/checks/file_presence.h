// Whether the file that a text of the registry names is gone. What cannot be judged is present.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/environment.h"
#include "core/registry/reg_key.h"
#include "reg_clean/reg_clean_record.h"

namespace zjunksweep {

// What is trimmed from a path or a command.
inline constexpr std::wstring_view kBlanks = L" \t";

// The file test accepts a folder too; the folder test accepts nothing else.
enum class FileTestMode { kFileThenFolder, kFile, kFolder };

// The text may be a path or the bare name of a system file, with quotes, variables or an icon
// index. Its variables take the values of the hive that `where` lies in, the machine's or the
// user's, and its view tells which kind of program wrote it. A text that keeps a variable is
// present, and an empty one missing. Answers are remembered until `ForgetFileTests`.
bool IsFileMissing(const std::wstring& text, const RegScanLocation& where,
                   FileTestMode mode = FileTestMode::kFileThenFolder);
void ForgetFileTests();

// A name below one of the shell's folders; an absolute one stands for itself. Nothing when the
// folder is unknown or the path too long.
std::optional<std::wstring> GetPathInShellFolder(int csidl, const std::wstring& name);

// Below the user's or the common Programs folder.
bool MenuFolderExists(const std::wstring& relative_path, const RegScanLocation& where);

// The values with which the texts of a key's hive are read. A text of the machine's hive is read
// with the machine's values and also with each user's, as the user's session starts or opens what
// it names; `HKEY_CLASSES_ROOT` shows the machine's classes and the user's together. An entry is
// missing only when it is so with each.
std::vector<VariableSource> GetVariableSources(const RegScanLocation& where);

}  // namespace zjunksweep

// What the residual rule file says about one program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zjunksweep {

// At the very start of a path, and spelt exactly so, it stands for the program's main folder.
inline constexpr std::wstring_view kInstallPathMarker = L"%installpath%";

// A registry value from whose text the main folder is taken.
struct RegKeyRule {
  std::wstring key_path;
  std::wstring value_name;
  // How many trailing elements are cut from the text.
  int32_t strip_count = 0;
};

// Without a value name it means the key itself.
struct KeyValueRule {
  std::wstring key_path;
  std::wstring value_name;
};

struct ExtendFileRule {
  std::wstring path;
  // Masks between semicolons. Without any, the path itself is the leftover.
  std::wstring wildcard;
  // How many trailing elements are cut from the main folder before it replaces the marker.
  int32_t strip_count = 0;
  bool recursive = false;
  // Set once the marker is replaced: the path then rests on a text that we did not write.
  bool from_main_folder = false;
  // The user's programs had a say in the path, so it holds only what that user could remove.
  bool is_users = false;
};

struct SoftRecord {
  std::wstring soft_id;
  std::wstring soft_name;
  std::wstring item_name;
  // Empty until a residual item has found it.
  std::wstring main_folder;
  std::vector<RegKeyRule> uninstall_rules;
  std::vector<RegKeyRule> install_path_rules;
  // While any of these exists, the program is installed.
  std::vector<std::wstring> kernel_files;
  // Kernel paths that only the user's values expand: the machine cannot look for them, so while
  // any is named the program counts as installed.
  std::vector<std::wstring> users_kernel_files;
  std::vector<KeyValueRule> kernel_keys;
  std::vector<std::wstring> process_names;
  // The leftovers.
  std::vector<ExtendFileRule> extend_files;
  std::vector<std::wstring> delete_folders;
  std::vector<KeyValueRule> delete_keys;
};

}  // namespace zjunksweep

#pragma once

#include <string>
#include <string_view>

namespace zjunksweep {

// The data of a value as text, whatever its type; empty when it is missing or longer than a path.
// `key_path` begins with the root's name and may hold one <pattern> for the name of a subkey: the
// first such subkey in which the text is not empty gives it.
std::wstring ReadRegistryMapping(std::wstring_view key_path, const std::wstring& value_name);

}  // namespace zjunksweep

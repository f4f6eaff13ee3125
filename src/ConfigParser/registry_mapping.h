#pragma once

#include <string>
#include <string_view>

namespace zjunksweep {

// Which values a read takes. A place is named only by text: of a list of texts the first one, and
// an expandable one as it stands.
enum class ValueTypes { kAny, kText };

// The data of a value as text, up to its first zero; empty when it is missing, of a type that is
// not taken, or longer than a path. Nothing is changed to read it. `key_path` begins with the
// root's name and may hold one <pattern> for the name of a subkey: the first such subkey in which
// the text is not empty gives it.
std::wstring ReadRegistryMapping(std::wstring_view key_path, const std::wstring& value_name,
                                 ValueTypes types);

}  // namespace zjunksweep

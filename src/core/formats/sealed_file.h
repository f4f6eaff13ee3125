// Sealed data files, in which the rogue-software list and the false-alarm filter arrive. The
// library never writes one.
#pragma once

#include <optional>
#include <string>

#include "core/files/zv_file.h"

namespace zjunksweep {

// The plain payload, which may be empty. Nothing when the file is missing or damaged.
std::optional<std::string> ReadSealedDataFile(const std::wstring& path);
// The same for an open file, wherever its position is.
std::optional<std::string> ReadSealedDataFile(IZVFile& file);

}  // namespace zjunksweep

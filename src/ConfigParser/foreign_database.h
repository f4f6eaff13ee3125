#pragma once

#include <string>

namespace zjunksweep {

// The first column of the first row that a query gives in another program's SQLite file. Empty when
// the file is missing, locked or damaged, and when the query fails or takes seconds. Nothing is
// written to the file or beside it.
std::wstring QueryForeignDatabase(const std::wstring& path, const std::string& query);

}  // namespace zjunksweep

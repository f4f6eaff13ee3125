// The file behind the log. Its handle and its mutex stay open until the process ends, so that
// destructors can still write at unload.
#pragma once

#include <string>
#include <string_view>

namespace zjunksweep {

// Empty when the log's folder cannot be made.
std::wstring GetLogFilePath();

// Starts the file afresh when it has outgrown 10 MiB.
bool OpenLogFile();

// Each record arrives whole, whichever threads and processes write at the same time.
void AppendToLogFile(std::string_view record);

}  // namespace zjunksweep

// What the shell shows in its recycle-bin folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zjunksweep {

using RecycleBinVisitor = std::function<void(std::wstring display_name, uint64_t size)>;

// Lists nothing on a thread that belongs to COM's multithreaded apartment.
void ListRecycleBins(const RecycleBinVisitor& visit);

// How numbers are written: "1,234.5" has the decimal mark "." and the thousands mark ",".
struct NumberMarks {
  std::wstring decimal;
  std::wstring thousands;
};
// The user's own, in which the shell writes its sizes.
NumberMarks GetUserNumberMarks();

// The bytes that a text of the size column stands for, such as "1,234 KB"; 0 when it is not
// understood.
uint64_t ParseSizeText(std::wstring_view text, const NumberMarks& marks);

}  // namespace zjunksweep

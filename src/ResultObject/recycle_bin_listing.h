// What the shell shows in its recycle-bin folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zjunksweep {

// One object of the bins as the shell shows it.
struct RecycleBinObject {
  // Empty when the shell gives it no name.
  std::wstring display_name;
  // Tells it from every other object of the bins: its parsing name, which is its own file in the
  // bin where the shell gives one, and all that the shell's columns show of it.
  std::wstring identity;
  uint64_t size = 0;
};

using RecycleBinVisitor = std::function<void(RecycleBinObject object)>;

// Every object of the bins. False when they cannot be listed, as on a thread that belongs to COM's
// multithreaded apartment.
bool ListRecycleBins(const RecycleBinVisitor& visit);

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

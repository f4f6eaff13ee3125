#include "reg_clean/sregtrash_list.h"

namespace zjunksweep {

DailyPathList& GetSregtrashList() {
  static DailyPathList list(L"sregtrash.dat");
  return list;
}

}  // namespace zjunksweep

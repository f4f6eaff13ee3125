#include "engine/daily_lists.h"

#include <cstddef>

#include "core/deletion/daily_path_list.h"
#include "core/threads/critical_section.h"
#include "reg_clean/sregtrash_list.h"

namespace zjunksweep {
namespace {

struct Holders {
  CriticalSection lock;
  size_t count = 0;
};

Holders holders;

}  // namespace

DailyListsHold::~DailyListsHold() {
  if (!held_) return;
  const ScopedLock lock(holders.lock);
  LetGo();
}

void DailyListsHold::Take() {
  const ScopedLock lock(holders.lock);
  if (holders.count == (held_ ? 1 : 0)) {
    StrashList().Clear();
    StrashList().Load();
    GetSregtrashList().Clear();
    GetSregtrashList().Load();
  }
  if (!held_) ++holders.count;
  held_ = true;
}

void DailyListsHold::Release() {
  if (!held_) return;
  const ScopedLock lock(holders.lock);
  StrashList().Save();
  GetSregtrashList().SaveIfDirty();
  LetGo();
}

void DailyListsHold::LetGo() {
  held_ = false;
  if (--holders.count != 0) return;
  StrashList().Clear();
  GetSregtrashList().Clear();
}

}  // namespace zjunksweep

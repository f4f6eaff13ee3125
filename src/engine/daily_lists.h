// The day's lists of failed file deletions and failed registry cleans, which all engines of the
// process share.
#pragma once

namespace zjunksweep {

// One engine's hold on the lists. The first engine to take them reads them from their files, each
// one that lets them go saves them whole, and only the last one empties them. Engines on different
// threads may take and let go at the same time.
class DailyListsHold {
 public:
  DailyListsHold() = default;
  DailyListsHold(const DailyListsHold&) = delete;
  DailyListsHold& operator=(const DailyListsHold&) = delete;
  // Lets go without saving, as an engine that is never uninitialised does.
  ~DailyListsHold();

  // Taking them again reads them again, unless another engine holds them too.
  void Take();
  // Saves the lists and lets go of them. Does nothing when they are not held.
  void Release();

 private:
  void LetGo();

  bool held_ = false;
};

}  // namespace zjunksweep

#pragma once

#include "core/deletion/daily_path_list.h"

namespace zjunksweep {

// The registry items that could not be cleaned today, by their path texts.
DailyPathList& GetSregtrashList();

}  // namespace zjunksweep

// The files and folders that a program left behind.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/link_watch.h"
#include "uninstallitem/file_tally.h"
#include "uninstallitem/soft_record.h"

namespace zjunksweep {

struct Leftovers {
  FileTally files;
  // The rules' own, then those that the walks met, each before the ones below it.
  std::vector<std::wstring> folders;
  LinkWatch links;
};

// A path that is not absolute, such as one that still holds its marker, names nothing.
std::optional<std::wstring> NormalizeRulePath(std::wstring_view path);

Leftovers ScanLeftovers(const SoftRecord& record);

// Deletes the files, then the folders that are empty and not special, until `stop` is set. A file
// that stays is reported and added to `failed`.
void CleanLeftovers(const Leftovers& leftovers, const std::atomic<bool>& stop, FileTally& failed);

}  // namespace zjunksweep

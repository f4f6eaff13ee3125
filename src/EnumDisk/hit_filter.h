#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "EnumDisk/file_type_scanner.h"
#include "EnumDisk/path_list.h"
#include "core/files/file_limits.h"
#include "core/files/link_owners.h"
#include "core/platform/clock.h"
#include "core/text/letter_case.h"

namespace zjunksweep {

// What a rule asks of a file whose name it matched. A condition that is left as it is here asks
// nothing.
struct HitFilter {
  // Expands the path lists when the first file gets as far as them.
  bool Passes(const std::wstring& path, uint64_t size, std::span<const std::wstring> drives,
              const ZGetFileTypeScanner& type_scanner);

  // The size and age limits, which are judged again at the clean.
  FileLimits Limits() const { return {.write_age = age, .size = size_limits}; }

  SizeLimits size_limits;
  AgeLimits age;
  std::vector<std::wstring> filter_names;
  // A link may keep a file from being deleted, but never lead to one.
  RulePathList include_paths{FolderLinks::kHidden, UsersFiles::kJudged};
  RulePathList filter_paths{FolderLinks::kListed, UsersFiles::kAny};
  std::vector<uint32_t> include_types;
  std::vector<uint32_t> filter_types;
};

// Judges where the hits of one scan lie, each folder on their ways once.
class HitPlaces {
 public:
  // Whether a hit's path names a place that may be anybody's junk: no folder on its way is a link
  // that the system does not alone control, and it lies in no other user's profile.
  bool IsJunkPlace(const std::wstring& path);

 private:
  enum class Links { kNone, kSystems, kForeign };

  // On the way to the folder, from its drive's root.
  Links FindLinks(std::wstring_view folder);

  LinkOwners links_;
  // Found to be no links, with every folder above them.
  std::unordered_set<std::wstring, HashNoCase, EqualNoCase> plain_folders_;
};

// The size on disk of a file that can be opened, otherwise 0.
uint64_t GetHitSize(const std::wstring& path);

}  // namespace zjunksweep

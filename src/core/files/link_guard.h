#pragma once

#include "core/platform/win32.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/files/link_watch.h"
#include "core/files/removal.h"
#include "core/platform/unique_resource.h"

namespace zjunksweep {

// How a clean may reach the entries of one folder.
struct FolderHold {
  enum class Way {
    // Through `folder`, which holds them whatever its path leads to meanwhile.
    kHeld,
    // The folder, or one above it, is missing from the folder above it. Its entries count as gone
    // only where the path also finds none.
    kMissing,
    // A folder on the way is a link that was put in place, or re-pointed, after the scan.
    kBehindNewLink,
    // A folder on the way could not be held: nothing in it may be touched.
    kUnheld,
  };
  Way way;
  HANDLE folder = nullptr;
  // Why it is missing or unheld.
  DWORD error = ERROR_SUCCESS;
  // The path that was asked about, and the entry's name in the folder: views into it.
  std::wstring_view path;
  std::wstring_view name;
};

// Keeps one clean from following a folder link that was put in place after the scan, and from
// reaching anything through a folder that changes under it.
class LinkGuard {
 public:
  explicit LinkGuard(const LinkWatch& watch) : watch_(watch) {}

  // Holds the folder that `path` lies in, with every folder above it, each opened inside the one
  // above by its name in the path, which is therefore one that the system spells as it stands
  // (`SpellAsSystem`). Only a full path of a drive is held. They stay held, and the handle valid,
  // until a path outside them is asked about: nobody can move or remove them meanwhile, so a run of
  // paths in one folder needs only one check of it.
  FolderHold HoldFolderOf(std::wstring_view path);
  void ReleaseFolders() { held_.clear(); }

 private:
  struct HeldFolder {
    std::wstring path;
    UniqueHandle own;
    // Of a link that was passed, the folder that it opens.
    UniqueHandle behind_link;
    HANDLE inside() const { return behind_link ? behind_link.get() : own.get(); }
  };

  FolderHold HoldFolderAbove(std::wstring_view path);
  FolderHold Enter(std::wstring_view folder, size_t root_length);

  const LinkWatch& watch_;
  // Each lies inside the one before it; the first is a drive's root.
  std::vector<HeldFolder> held_;
};

// Through a folder that is held only; otherwise fails with the hold's error.
bool RemoveHeldEntry(const FolderHold& hold, EntryShape shape, const RemovalCheck& check = {});
// Of what could not be removed. An entry of a folder that could not be held counts as present.
FileFate GetHeldEntryFate(const FolderHold& hold);

}  // namespace zjunksweep

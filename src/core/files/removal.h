// Removing one file or one empty folder of a folder that is held open, by its name in that folder.
// Whatever the folder's path leads to meanwhile, and whatever the name would mean in a path (a
// device's, say), only that folder's entry is touched, and an entry that is a link goes as the
// link.
#pragma once

#include "core/platform/win32.h"

#include <functional>
#include <string>
#include <string_view>

#include "core/platform/unique_resource.h"

namespace zjunksweep {

// What an open or a removal may take.
enum class EntryShape {
  kFile,
  kFolder,
  kEither,
};

inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// `name` is one element. Null when it cannot be opened; the thread's last error then tells why.
UniqueHandle OpenFolderEntry(HANDLE folder, std::wstring_view name, ACCESS_MASK access,
                             EntryShape shape, DWORD share);

// Whether a file may still go, judged by what the handle that removes it reads: what was judged at
// a scan may have changed since. Without one every file may go.
using RemovalCheck = std::function<bool(const BY_HANDLE_FILE_INFORMATION& file)>;

// The error of a removal that `RemovalCheck` refused.
inline constexpr DWORD kErrorNoLongerJunk = ERROR_FILE_INVALID;

// A folder goes only when it is empty. A read-only file goes too, unless it has more than one
// name: the others would lose the attribute with it. A read-only folder goes when it is asked for
// as a folder. A file goes only when `check` passes it. After a failure the thread's last error
// tells why.
bool RemoveFolderEntry(HANDLE folder, std::wstring_view name, EntryShape shape,
                       const RemovalCheck& check = {});

enum class FileFate {
  kPresent,
  // It cannot be looked at but its folder lists it, as a file whose deletion is pending.
  kOnlyListed,
  kGone,
};

// What became of an entry that could not be removed. It is gone only when the folder is known not
// to hold it: one that may not be looked at counts as present.
FileFate GetFolderEntryFate(HANDLE folder, std::wstring_view name);

// The same by the path, for what others removed. One whose status or listing is refused, or whose
// path is too long for the system to tell, counts as present.
FileFate GetFileFate(const std::wstring& path);

// Whether a file whose deletion failed with `error` is gone all the same. Logs what it finds.
bool DealWithSepcialFile(const std::wstring& path, FileFate fate, unsigned long error);

}  // namespace zjunksweep

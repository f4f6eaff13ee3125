#include "core/files/folder_listing.h"

#include "core/files/path_text.h"
#include "core/text/wildcard.h"

namespace zjunksweep {

// "*.*" is every name to the system, also one without a dot.
bool IsNamedByMask(std::wstring_view mask, std::wstring_view name) {
  return mask == L"*.*" || WildcardMatchNoCase(mask, name);
}

FolderListing FolderListing::Of(std::wstring_view folder, FolderLinks links) {
  return FolderListing(folder.empty() ? std::wstring() : AppendPathName(folder, L"*"), links);
}

FolderListing::FolderListing(const std::wstring& search, FolderLinks links, ParentEntry parent)
    : links_(links), parent_(parent) {
  if (search.empty() || search.size() >= MAX_PATH) {
    error_ = search.empty() ? ERROR_PATH_NOT_FOUND : ERROR_FILENAME_EXCED_RANGE;
    return;
  }
  search_ = UniqueFind(FindFirstFileW(search.c_str(), &entry_));
  if (!search_) {
    error_ = GetLastError();
  } else if (IsSkippedEntry()) {
    Advance();
  }
}

bool FolderListing::IsSkippedEntry() const {
  if (!entry_.is_folder()) return false;
  if (entry_.is_parent()) return parent_ == ParentEntry::kHidden;
  return entry_.name() == L"." ||
         (links_ == FolderLinks::kHidden && IsFolderLink(entry_.dwFileAttributes));
}

void FolderListing::Advance() {
  while (FindNextFileW(search_.get(), &entry_)) {
    if (!IsSkippedEntry()) return;
  }
  search_.reset();
}

}  // namespace zjunksweep

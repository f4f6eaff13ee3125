// The one way in which a folder is listed.
#pragma once

#include "core/platform/win32.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "core/platform/clock.h"
#include "core/platform/unique_resource.h"

namespace zjunksweep {

struct FolderEntry : WIN32_FIND_DATAW {
  std::wstring_view name() const { return cFileName; }
  uint64_t size() const { return MakeUInt64(nFileSizeHigh, nFileSizeLow); }
  bool is_folder() const { return (dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  bool is_parent() const { return name() == L".."; }
  // In a path, the system takes "a." or "a " for the neighbour "a".
  bool is_misread() const { return name().ends_with(L'.') || name().ends_with(L' '); }
};

// Whether these are the attributes of a junction, a mount point or a symbolic link to a folder.
constexpr bool IsFolderLink(DWORD attributes) {
  constexpr DWORD kLink = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kLink) == kLink;
}

// Whether a search for `mask` in the system's syntax names the entry, by its long name alone. The
// system's own search also takes each entry's short name, by which "*.doc" names "thesis.docx",
// so a listing with a mask asks for every entry and tests each with this.
bool IsNamedByMask(std::wstring_view mask, std::wstring_view name);

// What lies behind a folder link is someone else's, so only a listing that leads to no deletion may
// ask to see links. The listed folder itself may be one.
enum class FolderLinks { kHidden, kListed };

enum class ParentEntry { kHidden, kListed };

// A range over the entries of one folder, without "." and, unless it is asked for, "..". It can be
// walked once, and an entry is valid until the next step. A search of MAX_PATH characters or more
// lists nothing, which bounds the depth of every recursive walk.
class FolderListing {
 public:
  class Iterator {
   public:
    explicit Iterator(FolderListing* listing) : listing_(listing) {}
    const FolderEntry& operator*() const { return listing_->entry_; }
    void operator++() { listing_->Advance(); }
    bool operator==(std::default_sentinel_t) const { return !listing_->search_; }

   private:
    FolderListing* listing_;
  };

  // Every entry of the folder; an empty text names none.
  static FolderListing Of(std::wstring_view folder, FolderLinks links = FolderLinks::kHidden);
  // `search` is a path whose last element is a name or a mask in the system's syntax.
  explicit FolderListing(const std::wstring& search, FolderLinks links = FolderLinks::kHidden,
                         ParentEntry parent = ParentEntry::kHidden);

  // Why the search could not start, or ERROR_SUCCESS.
  DWORD error() const { return error_; }

  Iterator begin() { return Iterator(this); }
  std::default_sentinel_t end() const { return {}; }

 private:
  bool IsSkippedEntry() const;
  void Advance();

  FolderEntry entry_{};
  UniqueFind search_;
  FolderLinks links_;
  ParentEntry parent_;
  DWORD error_ = ERROR_SUCCESS;
};

}  // namespace zjunksweep

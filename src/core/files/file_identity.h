// What tells one file or folder from another, however a path names it.
#pragma once

#include "core/platform/win32.h"

#include <array>
#include <optional>
#include <string>

namespace zjunksweep {

// The serial of the object's volume and its file index.
using FileIdentity = std::array<DWORD, 3>;

std::optional<FileIdentity> GetHandleIdentity(HANDLE object);
// Of what the path opens, behind any links on it.
std::optional<FileIdentity> GetFolderIdentity(const std::wstring& path);

// A folder link, and the folder that it opens.
struct LinkIdentity {
  FileIdentity link;
  FileIdentity target;
  bool operator==(const LinkIdentity&) const = default;
};

// `held_link` is a handle to the link itself, which keeps it from being pointed elsewhere while the
// folder that it opens is looked at. Nothing when either cannot be read.
std::optional<LinkIdentity> GetLinkIdentity(HANDLE held_link, const std::wstring& link);

}  // namespace zjunksweep

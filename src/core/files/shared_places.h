// The places that belong to everyone who uses the machine, so that no program's settings or
// uninstall entry can make one of them its own.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_identity.h"

namespace zjunksweep {

// Drive roots, the special folders and the user's folders that the shell keeps beside them, every
// user's profile as the registry's profile list names it, the common-files folders of both views,
// and every folder that holds one of them. Read once: a user added later is not seen.
class SharedPlaces {
 public:
  SharedPlaces();

  // By the path's text, however it is spelt. A folder inside one of the places is not shared.
  bool IsSharedPath(std::wstring_view path) const;
  // By the folder that the path opens, as a link to one of the places, or to a folder that holds
  // one, does.
  bool LeadsToSharedPlace(const std::wstring& path) const;
  // Whether the path lies at or inside the profile of a user other than the one whose programs run
  // here, where nothing is a program's own to remove: by its text, or by a folder on its way that
  // opens such a profile through a link.
  bool IsInOtherUsersProfile(std::wstring_view path) const;
  // By its text alone, which is enough for a path with no link on its way.
  bool IsNamedInOtherUsersProfile(std::wstring_view path) const;

 private:
  void AddPlace(std::wstring_view path);
  void AddUserFolders();
  void AddProfiles();

  // Normalised.
  std::vector<std::wstring> places_;
  std::vector<std::wstring> other_profiles_;
  std::set<FileIdentity> other_profile_identities_;
  // Of the places, of every folder above one, and of the fixed drives' roots.
  std::set<FileIdentity> identities_;
};

const SharedPlaces& GetSharedPlaces();

// Whether a place may be a program's own: neither a shared place nor a link to one, and not in
// another user's profile.
bool CanBeProgramsOwn(std::wstring_view path);

}  // namespace zjunksweep

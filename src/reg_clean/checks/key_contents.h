// What the checks ask about a key. One that is denied exists, has subkeys and is not empty.
#pragma once

#include "core/platform/win32.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "core/registry/reg_key.h"
#include "reg_clean/reg_clean_record.h"

namespace zjunksweep {

// The keys that the check of one entry reads, while it lives. Each place is opened once, so that
// the check judges one key however often it looks, whatever a user's program does to the path
// meanwhile, and the scan names the key that was judged. The check sees it through the locations
// that `At` gives and those made from them.
class JudgedKeys {
 public:
  // `walked`, when given, is the key whose entries are walked, opened at `entry`'s place. The keys
  // of a check running at `entry` are found too.
  explicit JudgedKeys(const RegScanLocation& entry, const RegKey* walked = nullptr);
  JudgedKeys(const JudgedKeys&) = delete;
  JudgedKeys& operator=(const JudgedKeys&) = delete;

  // `entry`, as its check sees it.
  RegScanLocation At(RegScanLocation entry) { return entry.judged = this, std::move(entry); }

  // The key that the check has read at the place of `location` (its value name aside), or null
  // when it read none there.
  static const RegKey* Find(const RegScanLocation& location);

 private:
  using Place = std::tuple<uintptr_t, std::wstring, RegView>;
  static Place PlaceOf(const RegScanLocation& location);
  friend const RegKey& OpenKeyForReading(const RegScanLocation& key, RegKey& unjudged);

  const JudgedKeys* const outer_;
  const Place walked_place_;
  const RegKey* const walked_;
  std::map<Place, RegKey> opened_;
};

// With KEY_READ. Within a check, the key that `JudgedKeys` holds for the place, which lives until
// the check ends; outside one, the key is opened into `unjudged`.
const RegKey& OpenKeyForReading(const RegScanLocation& key, RegKey& unjudged);

bool KeyExists(HKEY root, const std::wstring& path, RegView view);
bool KeyHasSubkeys(const RegScanLocation& key);

// Whether the key exists with no subkeys, and no value other than the unnamed one.
bool IsKeyEmpty(const RegScanLocation& key);

// Whether the entry is an update or part of another product, or has information but never had an
// uninstall command.
bool IsUninstallEntryKept(const RegKey& key);

// Whether the key exists with no subkeys, and would not be kept as an uninstall entry.
bool IsEmptyRegKey(const RegScanLocation& key);

// Whether a command key holds what the shell runs in place of its default text: the installer's
// "command", which also repairs a missing file, or a handler's "DelegateExecute".
bool IsAdvertisedCommand(const RegScanLocation& key);

// Whether the class is registered in either view, by the machine or the user.
bool IsRegisteredClass(const std::wstring& class_id);

}  // namespace zjunksweep

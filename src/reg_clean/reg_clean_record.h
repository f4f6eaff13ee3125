// What the registry scanners find.
#pragma once

#include "core/platform/win32.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "core/registry/reg_key.h"
#include "reg_clean/reg_category.h"

namespace zjunksweep {

class JudgedKeys;

// HKEY_CLASSES_ROOT shows the machine's classes with the user's laid over them.
enum class ClassesHalf { kUnknown, kMachine, kUser };

struct RegScanLocation {
  // The key at `path` below this one, without a value name.
  RegScanLocation SubKey(std::wstring_view path) const;
  // A value of this key; the empty name gives the key itself.
  RegScanLocation Value(std::wstring_view name) const;

  // By root, key path, value name and view. Letter case counts.
  bool operator<(const RegScanLocation& other) const;

  // The same place, named in the half of HKEY_CLASSES_ROOT in which the scan found it. Any other
  // place stays as it is.
  RegScanLocation InItsHalf() const;

  std::wstring scanner_name;
  RegCategory category = RegCategory::kNone;
  HKEY root = nullptr;
  // Ends with a backslash, so that a value name can follow directly.
  std::wstring key_path;
  // Empty for a whole key.
  std::wstring value_name;
  RegView view = RegView::kDefault;
  // Below HKEY_CLASSES_ROOT: where the item was found, and where alone it is changed.
  ClassesHalf classes_half = ClassesHalf::kUnknown;
  // Where the key that the scan judged really lies (`GetRealKeyName`). When it is known, the
  // item's key is changed only while its path leads there. Empty when it is not known.
  std::wstring real_name;
  // The keys that the check running at this place has read. Null outside a check, and in a record
  // that is handed out.
  JudgedKeys* judged = nullptr;
};

// Removes the item from its key, held open since its backup (see `OpenItemKey`). ERROR_SUCCESS when
// it is gone.
using RegCleanRoutine = LSTATUS (*)(const RegScanLocation& location, const RegKey& key);

struct RegCleanRecord {
  static uint32_t NextSequenceNumber();

  RegScanLocation location;
  std::wstring description;
  RegCleanRoutine clean_routine = nullptr;
  // False in a note that an entry was tested and its file is there. Such a record has nothing but
  // its location, is only shown, and is never cleaned.
  bool is_garbage = true;
  // A copy keeps the number of its original.
  uint32_t sequence_number = NextSequenceNumber();
};

enum class ValueName { kOmitted, kAppended };

// Such as "HKLM\Software\Vendor\value": the form that the host, the log and the lists see.
std::wstring BuildRegistryPathText(const RegScanLocation& location,
                                   ValueName value_name = ValueName::kAppended);

}  // namespace zjunksweep

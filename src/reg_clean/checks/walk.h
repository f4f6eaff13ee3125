// How the entries of a key reach a check.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "core/registry/reg_key.h"
#include "reg_clean/reg_clean_record.h"
#include "reg_clean/registry_data.h"

namespace zjunksweep {

// On 32-bit Windows each but `kEither` is the default view.
enum class ScannerViews { kNative, kBoth, kEither, kEitherOnWow64 };

// The 64-bit view comes first.
std::vector<RegView> ListViews(ScannerViews views);

// A check judges one subkey or value, reports to `owner` what is garbage, and returns whether the
// walk is to go on. Whatever it reports will be deleted, so it keeps what it cannot judge.
using KeyCheck = bool(CRegistryData& owner, const RegScanLocation& parent,
                      const std::wstring& name);
using ValueCheck = bool(CRegistryData& owner, const RegScanLocation& entry, const RegValue& value);
using EntryCheck = std::variant<KeyCheck*, ValueCheck*>;

// The entries are those of `listed_view`; the check gets them in the view of `key`. A key that
// cannot be read has none.
void WalkKey(CRegistryData& owner, const RegScanLocation& key, RegView listed_view,
             EntryCheck check);

// An entry that both views have is checked twice. False when the scan must stop.
bool WalkBothViews(CRegistryData& owner, const RegScanLocation& key, EntryCheck check);

}  // namespace zjunksweep

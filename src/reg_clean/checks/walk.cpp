#include "reg_clean/checks/walk.h"

#include "core/platform/wow64.h"
#include "core/text/strings.h"
#include "reg_clean/checks/key_contents.h"

namespace zjunksweep {

std::vector<RegView> ListViews(ScannerViews views) {
  if (views == ScannerViews::kEither) return {RegView::kEither};
  if (!IsWow64()) return {RegView::kDefault};
  if (views == ScannerViews::kBoth) return {RegView::k64Bit, RegView::k32Bit};
  return {views == ScannerViews::kNative ? RegView::k64Bit : RegView::kEither};
}

void WalkKey(CRegistryData& owner, const RegScanLocation& key, RegView listed_view,
             EntryCheck check) {
  const RegKey listed = RegKey::Open(key.root, key.key_path, KEY_READ, listed_view);
  if (std::holds_alternative<KeyCheck*>(check)) {
    listed.EnumSubKeys([&](const std::wstring& name) {
      if (owner.MustStop()) return false;
      JudgedKeys judged(key);
      return HasEmbeddedZero(name) || std::get<KeyCheck*>(check)(owner, judged.At(key), name);
    });
  } else {
    // A value is judged in the key that lists it.
    const bool is_listed_key = listed_view == key.view;
    listed.EnumValues([&](const std::wstring& name, const RegValue& value) {
      if (owner.MustStop()) return false;
      JudgedKeys judged(key, is_listed_key ? &listed : nullptr);
      return HasEmbeddedZero(name) ||
             std::get<ValueCheck*>(check)(owner, judged.At(key.Value(name)), value);
    });
  }
}

bool WalkBothViews(CRegistryData& owner, const RegScanLocation& key, EntryCheck check) {
  for (const RegView view : ListViews(ScannerViews::kBoth)) WalkKey(owner, key, view, check);
  return !owner.MustStop();
}

}  // namespace zjunksweep

#pragma once

#include "core/platform/win32.h"

#include <span>

#include "reg_clean/checks/walk.h"
#include "reg_clean/reg_category.h"

namespace zjunksweep {

// In place of a root: the key path is walked under the user's root and then under the machine's.
inline constexpr HKEY kUserThenMachine = nullptr;

enum class ScannerKind {
  // Walks each of its views, and tests an entry in the view in which it found it.
  kBase,
  // Walks both views, and tests every entry in the one view that it declares.
  kExtension,
};

struct RegScannerDescriptor {
  ScannerKind kind;
  RegCategory category;
  const wchar_t* name;
  HKEY root;
  const wchar_t* key_path;
  ScannerViews views;
  EntryCheck check;
};

// In the order in which they run.
std::span<const RegScannerDescriptor> GetRegScanners();

}  // namespace zjunksweep

#include "core/registry/root_names.h"

#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

const struct {
  std::wstring_view name;
  HKEY root;
} kRoots[] = {
    {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
    {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {L"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
    {L"HKEY_USERS", HKEY_USERS},
};

}  // namespace

HKEY RegRootNameTable::FindRoot(std::wstring_view name) {
  for (const auto& entry : kRoots) {
    if (entry.name == name) return entry.root;
  }
  return nullptr;
}

std::wstring_view RegRootNameTable::FindName(HKEY root) {
  for (const auto& entry : kRoots) {
    if (entry.root == root) return entry.name;
  }
  return {};
}

HKEY RegRootFromName(std::wstring_view name) {
  for (const auto& entry : kRoots) {
    if (entry.root != HKEY_PERFORMANCE_DATA && EqualsNoCase(entry.name, name)) return entry.root;
  }
  return nullptr;
}

}  // namespace zjunksweep

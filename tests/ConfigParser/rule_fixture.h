// Rule databases for tests, written as the files that the library reads.
#pragma once

#include <string>
#include <string_view>

#include "ConfigParser/configure_manager.h"
#include "core/platform/host_paths.h"
#include "core/text/strings.h"
#include "support/files.h"
#include "support/test.h"

namespace zjunksweep {

inline constexpr uint32_t kSoft = 7;

inline void WriteRuleFile(std::wstring_view document) {
  MakeContainer(DataFilePath(L"zaccclear.dat"), WideToUtf8String(document));
}

inline ZTrashConfigureManager LoadRules(std::wstring_view groups, std::wstring_view softs) {
  WriteRuleFile(Concat(L"<root version='2.5'><groupdes>", groups, L"</groupdes><softs>", softs,
                       L"</softs></root>"));
  ZTrashConfigureManager manager;
  REQUIRE(manager.Load());
  return manager;
}

// A database of the one item `kSoft`, with these children. %W% stands for the working folder.
inline ZTrashConfigureManager LoadSoft(std::wstring_view children) {
  SetEnvironmentVariableW(L"W", WorkPath().c_str());
  return LoadRules(L"<item gid='1'><softlist><soft id='7'/></softlist></item>",
                   Concat(L"<item soft='7'>", children, L"</item>"));
}

inline std::vector<ZJunkSweepRuleItem> ExpandRules(std::wstring_view rules,
                                                   std::wstring_view mappings = {}) {
  const std::wstring block =
      Concat(L"<os><mapping>", mappings, L"</mapping><execute>", rules, L"</execute></os>");
  return LoadSoft(block).BuildSoftScanRules(kSoft).value().rule_items;
}

// The working folder is written as "W".
inline Texts PathsOf(const std::vector<ZJunkSweepRuleItem>& rules) {
  Texts paths;
  for (const auto& rule : rules) paths.push_back(ReplaceAll(rule.path, WorkPath(), L"W"));
  return paths;
}

// The element of a mapping that resolves to `value`, in which a backslash is itself.
inline std::wstring MappingTo(std::wstring_view name, std::wstring_view value) {
  const std::wstring file =
      MakeFile(WorkPath(Concat(L"mappings\\", name)),
               WideToUtf8String(Concat(L"{\"v\":\"", ReplaceAll(value, L"\\", L"\\\\"), L"\"}")));
  return Concat(L"<jsonConfig name='", name, L"' fileName='", file, L"' structure='v'/>");
}

}  // namespace zjunksweep

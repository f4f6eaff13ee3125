/*
 * Measures how loading the rule database, detecting what is installed and expanding the rules grow
 * with the number of items, of rules in one item, and of items that share one soft. Each measuring
 * function installs a generated database once and then times a new manager per run, so nothing
 * held by an earlier manager shortens a later run. Every timed run also checks the size of what it
 * built.
 */
#include <string>

#include "ConfigParser/configure_manager.h"
#include "bench.h"
#include "core/text/encoding.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/registry.h"

namespace zjunksweep {
namespace {

constexpr int kRuns = 7;

// Every item has a mapping, an install entry and rules that use the mapping.
void WriteRuleDatabase(uint32_t item_count, uint32_t rules_per_item) {
  // The mapping reads its value from this file, and the value lists two folders. A rule on %home%
  // therefore stands for two directories.
  const std::string file = WideToUtf8String(
      MakeFile(WorkPath(L"app.xml"), "<app><home>C:\\first;C:\\second</home></app>"));
  const std::string mapping =
      "<mapping><xmlConfig name='home' structure='app\\home' fileName='" + file + "'/></mapping>";
  std::string body = mapping + "<install><cache path='%home%'/></install><os>" + mapping;
  for (uint32_t rule = 0; rule < rules_per_item; ++rule) {
    const std::string number = std::to_string(rule);
    // The rule's number is both its subid and its folder, so no two rules of an item are alike.
    body += "<execute name='part' subid='" + number + "'><dir path='%home%\\" + number +
            "' wildcard='*.tmp;*.log' recursion='1'/></execute>";
  }
  std::string list, items;
  for (uint32_t id = 1; id <= item_count; ++id) {
    list += "<soft id='" + std::to_string(id) + "' name='App'/>";
    // All items share one body and differ only in their soft id.
    items += "<item soft='" + std::to_string(id) + "'>" + body + "</os></item>";
  }
  InstallRules("<root><groupdes><item gid='1'><softlist>" + list +
               "</softlist></item></groupdes><softs>" + items + "</softs></root>");
}

double SecondsToLoadDetectAndExpand(uint32_t item_count, uint32_t rules_per_item) {
  WriteRuleDatabase(item_count, rules_per_item);
  return MedianSeconds(kRuns, [&] {
    ZTrashConfigureManager manager;
    // The order is fixed: the rules are loaded, then the install state is refreshed, and only then
    // are the scan rules built.
    Require(manager.Load(), L"Load");
    manager.RefreshInstallState();
    size_t rule_count = 0;
    for (const SoftItemInfo& item : manager.GetSoftInfosOfGroup(1)) {
      rule_count += manager.BuildSoftScanRules(item.id)->rule_items.size();
    }
    // The factor 2 comes from the two folders of %home%: 200 items of 4 rules must give 1,600 rule
    // items.
    Require(rule_count == 2 * item_count * rules_per_item, L"BuildSoftScanRules");
  });
}

// Many items of one soft, each with a process name of its own and a mapping that names the others.
double SecondsToLoadAndDetectOneSoft(uint32_t item_count) {
  std::string items;
  for (uint32_t item = 0; item < item_count; ++item) {
    items += "<item soft='1'><process name='p" + std::to_string(item) +
             ".exe'/><mapping><regInfo name='same' dupenv='same' valName='dir' "
             "keyPath='HKEY_CURRENT_USER\\Software\\ZjsBench'/></mapping></item>";
  }
  InstallRules(
      "<root><groupdes><item gid='1'><softlist><soft id='1'/></softlist></item>"
      "</groupdes><softs>" +
      items + "</softs></root>");
  // Set up once outside the timed work. It has to live until the runs are over, since each of them
  // reads the mapping from it.
  const TestKey key(HKEY_CURRENT_USER, L"Software\\ZjsBench");
  key.Set(L"", L"dir", TextValue(L"C:\\same"));
  return MedianSeconds(kRuns, [&] {
    ZTrashConfigureManager manager;
    Require(manager.Load(), L"Load");
    manager.RefreshInstallState();
    // All items belong to soft 1, so its rules must gather p0.exe, p1.exe and so on from every
    // item without losing one.
    Require(manager.BuildSoftScanRules(1)->process_names.size() == item_count, L"process names");
  });
}

const Benchmark kRuleDatabase("rule_database", [] {
  // The compiler may evaluate the two measurements in either order. That does no harm, as each
  // installs its own rules before it times anything.
  ReportRatio("load, detect and expand 2,000 items", SecondsToLoadDetectAndExpand(2'000, 4),
              "200 items", SecondsToLoadDetectAndExpand(200, 4), kLinearGrowth);
  ReportRatio("load and expand 10,000 rules of one item", SecondsToLoadDetectAndExpand(1, 10'000),
              "1,000 rules", SecondsToLoadDetectAndExpand(1, 1'000), kLinearGrowth);
  ReportRatio("load and detect 20,000 items of one soft", SecondsToLoadAndDetectOneSoft(20'000),
              "2,000 items", SecondsToLoadAndDetectOneSoft(2'000), kLinearGrowth);
});

}  // namespace

}  // namespace zjunksweep

/*
 * Measures how the registry scan slows down as file types are added. The machine's own entries
 * cost time too, so a scan before any planting serves as the base and is subtracted from the later
 * ones. The three timed states build on each other and have to stay in this order: nothing
 * planted, 500 types, 5,000 types.
 */
#include <string>
#include <vector>

#include "bench.h"
#include "support/engine.h"
#include "support/planted_entries.h"
#include "support/registry.h"

namespace zjunksweep {
namespace {

constexpr int kRuns = 3;
constexpr int kFewTypes = 500;

// Reads every value and subkey below a path, depth first, and keeps nothing, which makes it the
// floor for the scan.
void EnumerateTree(HKEY parent, const std::wstring& path) {
  const RegKey key = RegKey::Open(parent, path, KEY_READ, RegView::k64Bit);
  key.EnumValues([](const std::wstring&, const RegValue&) { return true; });
  key.EnumSubKeys([&](const std::wstring& name) {
    EnumerateTree(key.get(), name);
    return true;
  });
}

void EnumerateScannedTrees() {
  EnumerateTree(HKEY_LOCAL_MACHINE, L"Software\\Classes");
  EnumerateTree(HKEY_LOCAL_MACHINE, L"Software\\Microsoft");
  EnumerateTree(HKEY_CURRENT_USER, L"Software");
}

// Each has an extension, an icon and a command, and the program of every tenth is gone.
void PlantFileTypes(PlantedEntries& planted, int from, int to) {
  const std::wstring classes = L"HKLM\\Software\\Classes\\";
  for (int index = from; index < to; ++index) {
    const std::wstring type = L"zjs" + std::to_wstring(index);
    const std::wstring program =
        index % 10 == 0 ? L"C:\\gone\\" + type + L".exe" : L"C:\\windows\\notepad.exe";
    planted.Set(classes + L'.' + type, L"", TextValue(type));
    planted.Set(classes + type + L"\\DefaultIcon", L"", TextValue(program + L",0"));
    planted.Set(classes + type + L"\\shell\\open\\command", L"",
                TextValue(L'"' + program + L"\" /" + type + L" \"%1\""));
  }
}

void MeasureScan() {
  const auto items = {kFirstRegistryItem, kFirstRegistryItem + 1, kFirstRegistryItem + 2,
                      kLastRegistryItem};
  std::vector<TestItem> catalogue;
  for (const uint32_t id : items) catalogue.push_back({id, kRegistryCategory});
  TestEngine engine(RuleXml(catalogue));
  engine->SetIncludeRegistryCategory(1);
  size_t reported = 0;
  const auto time_scan = [&] {
    // Every run overwrites `reported`, so after a call it holds the count of the last scan.
    return MedianSeconds(
        kRuns, [&] { reported = engine.Scan(items).size(); }, [&] { engine->Reset(); });
  };

  const double untouched = time_scan();
  PlantedEntries planted;
  PlantFileTypes(planted, 0, kFewTypes);
  const double few = time_scan();
  ReportRatio("scan of the four registry items", few, "enumerating their trees",
              MedianSeconds(kRuns, EnumerateScannedTrees), kNoTarget);

  // Adds types 500 to 4,999 to those already there, which makes 5,000.
  PlantFileTypes(planted, kFewTypes, 10 * kFewTypes);
  const double many = time_scan();
  Require(reported >= 10 * kFewTypes, L"the planted types were not scanned");
  // With 1.0 s untouched, 1.1 s for few and 2.0 s for many, the added costs are 1.0 s and 0.1 s, a
  // ratio of 10 against the limit of 12.
  ReportRatio("what 5,000 file types add to it", many - untouched, "what 500 add", few - untouched,
              kLinearGrowth);
}

const Benchmark kScan("reg_scan", MeasureScan);

}  // namespace

}  // namespace zjunksweep

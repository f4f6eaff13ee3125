#include "ConfigParser/install_detection.h"

#include "core/platform/win32.h"

#include <shlwapi.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ConfigParser/place_listing.h"
#include "ConfigParser/registry_mapping.h"
#include "ConfigParser/token_walk.h"
#include "core/files/dir_iterator.h"
#include "core/files/path_text.h"
#include "core/platform/clock.h"
#include "core/platform/environment.h"
#include "core/reports/detail_reports.h"
#include "core/reports/report_settings.h"
#include "core/text/wildcard.h"

namespace zjunksweep {
namespace {

using Kind = ZTrashInstallItem::Kind;

// Where the leading variable takes the user's value, the program may still be installed at the
// place that the machine's value names, so the entry stands for both.
std::vector<TokenText> InstallEntryTexts(const std::wstring& path) {
  std::vector<TokenText> texts = {{ExpandPathVariable(path)}};
  const auto variable = FindLeadingVariable(path);
  const auto token = FindPercentToken(path);
  if (!variable || !variable->is_users || !token) return texts;
  const std::wstring machine = GetMachineValue(token->name);
  if (!machine.empty()) texts.push_back({AppendPathName(machine, variable->rest)});
  return texts;
}

std::vector<ZTrashInstallItem> ExpandInstallEntries(std::span<const ZTrashInstallItem> entries,
                                                    const MappingValues& values) {
  std::vector<ZTrashInstallItem> expanded;
  for (const ZTrashInstallItem& entry : entries) {
    TokenWalk tokens(values);
    PlaceListing listing;
    for (std::vector<TokenText> pending = InstallEntryTexts(entry.path); !pending.empty();) {
      TokenText path{ExpandPathVariable(pending.back().text)};
      pending.pop_back();
      std::ranges::move(tokens.Expand(path, AllDisk::kFixedDrives), std::back_inserter(pending));
      for (std::wstring& place : listing.ExpandInstallPath(path.text)) {
        expanded.emplace_back(entry).path = UnmaskPercentSigns(place);
      }
    }
  }
  return expanded;
}

bool FindMatchingEntry(const std::wstring& folder, std::span<const std::wstring> wildcard) {
  const bool any_name = wildcard.empty() || wildcard.front() == kEveryName;
  DirIterator entries(folder, true, DirIterator::kFiles | DirIterator::kFolders);
  const auto matches = [&](const std::wstring& pattern) {
    return MatchesStarPattern(pattern, entries.GetFileName());
  };
  while (!entries.Next().empty()) {
    if (any_name || std::ranges::any_of(wildcard, matches)) return true;
  }
  return false;
}

bool CheckInstallEntry(const ZTrashInstallItem& entry) {
  if (entry.kind == Kind::kReg) {
    return !entry.val_name.empty() &&
           !ReadRegistryMapping(entry.key_path, entry.val_name, ValueTypes::kAny).empty();
  }
  const std::wstring path = ToAbsolutePath(entry.path);
  // The shell's test does not ask the user to put a disk into an empty drive.
  if (path.empty() || !PathFileExistsW(path.c_str())) return false;
  return entry.is_file || !entry.detect_file || FindMatchingEntry(path, entry.wildcard);
}

bool CheckAndReport(const ZTrashInstallItem& entry, uint32_t soft_id) {
  const Stopwatch stopwatch;
  const bool found = CheckInstallEntry(entry);
  const uint32_t milliseconds = stopwatch.ElapsedMilliseconds();
  if (!GetReportSettings().IsSlow(ReportSettings::Phase::kDetection, milliseconds)) return found;
  if (entry.kind == Kind::kReg) {
    ReportDetectPerf(soft_id, entry.key_path, entry.val_name, milliseconds);
  } else if (entry.kind == Kind::kCache) {
    ReportDetectPerf(soft_id, entry.path, FormatWildcardList(entry.wildcard), milliseconds);
  }
  return found;
}

// An empty group is passed over, unless it is the first.
bool HasEveryGroupAMatch(std::span<const ZTrashInstallItem> entries, uint32_t soft_id) {
  int32_t group = 0;
  bool found = false;
  for (const ZTrashInstallItem& entry : entries) {
    if (entry.group != group) {
      if (!std::exchange(found, false)) return false;
      group = entry.group;
    }
    found = found || CheckAndReport(entry, soft_id);
  }
  return found;
}

}  // namespace

bool IsSoftInstalled(const ZTrashSoftDetectInfo& soft, const MappingValues& values,
                     uint32_t soft_id) {
  return HasEveryGroupAMatch(ExpandInstallEntries(soft.install, values), soft_id);
}

bool HasSoftResidue(const ZTrashSoftDetectInfo& soft, const MappingValues& values,
                    uint32_t soft_id) {
  return HasEveryGroupAMatch(ExpandInstallEntries(soft.install2, values), soft_id);
}

}  // namespace zjunksweep

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ConfigParser/scan_rules.h"
#include "ResultObject/sub_item_result.h"
#include "core/deletion/scan_globals.h"
#include "core/files/folder_listing.h"
#include "core/platform/clock.h"
#include "core/text/regex.h"

namespace zjunksweep {

// What one rule takes for junk, in or outside layers mode. The rule must outlive it.
class RuleContext {
 public:
  RuleContext(const ZJunkSweepRuleItem& rule, const ZScanLayersState& layers);

  // The levels below the rule's folder that are walked.
  int32_t depth() const { return depth_; }
  FileLimits limits() const { return {.write_age = write_age_, .visit_age = visit_age_}; }
  bool Accepts(const FolderEntry& entry) const;

 private:
  bool FileAgeTest(const FolderEntry& entry) const;
  bool VisitAgeTest(const FolderEntry& entry) const;
  bool FiltrationPass(std::wstring_view name) const;
  bool WildcardAccept(std::wstring_view name) const;

  int32_t depth_;
  bool deletes_folders_;
  std::span<const std::wstring> wildcards_;
  std::span<const std::wstring> filtrations_;
  std::optional<Regex> name_pattern_;
  AgeLimits write_age_;
  AgeLimits visit_age_;
  uint64_t now_ = NowTicks();
};

}  // namespace zjunksweep

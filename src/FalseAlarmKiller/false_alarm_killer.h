#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/download/asyn_file_downloader.h"
#include "core/text/ini_text.h"

namespace zjunksweep {

// The false-alarm filter: a small downloaded file with which the maker withdraws rules that have
// turned out wrong. Without a file nothing is listed. A file that is there but cannot be read, held
// by another program or damaged, lists everything until one is read. For one thread at a time.
class ZJunkSweepFalseAlarmKiller {
 public:
  // Sets the path of the file and fetches a fresh one in the background. The owner calls it at
  // every initialisation, before any query.
  void Start();
  // Joins the download, as the destructor does too. The next query that loads reads the file
  // again; until a read succeeds, the lists stay those of the last one.
  void Stop();

  // Reads the file unless that has been tried since the last `Stop`.
  void EnsureLoaded();
  // Reads it in any case, in memory. When it is missing, damaged or held for longer than a scan of
  // it takes, the lists keep what they hold.
  void Reload();
  // Whether everything is listed, since the file is there but none has been read.
  bool IsUnreadable() const { return is_unreadable_; }

  // These two load by themselves.
  // The sub ids that are withdrawn from an item, in the order of the file.
  std::vector<uint32_t> GetRuleTargets(uint32_t item_id);
  bool IsResidualFiltered(uint32_t soft_id);

  // These answer from what has been loaded.
  bool IsSoftFiltered(uint32_t item_id) const;
  bool IsFullScanType(uint32_t type) const;
  bool IsFullScanSubId(uint32_t type, uint32_t sub_id) const;
  // `path` has a short root name, such as "HKLM".
  bool IsRegPathFiltered(std::wstring_view path) const;

 private:
  using IdPair = std::pair<uint32_t, uint32_t>;

  struct IdLists {
    std::vector<uint32_t> softs;
    std::vector<IdPair> rule_targets;
    std::vector<uint32_t> full_scan_types;
    std::vector<IdPair> full_scan_sub_ids;
    std::vector<uint32_t> residual_softs;
  };

  bool InitFilterFilePath();
  void _LoadFilter();
  void ParseFilterFile(const IniText& text);

  ZAsynFileDownloader downloader_;
  std::wstring path_;
  bool loaded_ = false;
  // Whether a read has succeeded, so that the lists are those of a file.
  bool is_in_use_ = false;
  bool is_unreadable_ = false;
  IdLists ids_;
  // In lower case. A path that contains one of them is filtered.
  std::vector<std::wstring> reg_filter_;
};

}  // namespace zjunksweep

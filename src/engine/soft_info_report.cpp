#include "engine/soft_info_report.h"

#include "core/reports/infoc_reporter.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

// The last dot may be in a folder's name.
std::wstring_view GetReportedExtension(std::wstring_view path) {
  constexpr size_t kLongestExtension = 3;
  const size_t dot = path.rfind(L'.');
  const bool has_extension = dot != path.npos && path.size() - dot - 1 <= kLongestExtension;
  return has_extension ? path.substr(dot + 1) : L"other";
}

}  // namespace

void ExtensionStats::Add(std::wstring_view path, uint64_t bytes) {
  const std::wstring_view extension = GetReportedExtension(path);
  auto position = positions_.find(extension);
  if (position == positions_.end()) {
    stats_.push_back({std::wstring(extension)});
    position = positions_.emplace(extension, stats_.size() - 1).first;
  }
  stats_[position->second].found += {1, bytes};
}

std::wstring ExtensionStats::Format() const {
  std::wstring text;
  for (const auto& [extension, found] : stats_) {
    text += Concat(text.empty() ? L"" : L"|", extension, L":", std::to_wstring(found.count), L";",
                   std::to_wstring(found.bytes / kBytesPerKilobyte));
  }
  return text;
}

void ReportSoftInfo(int64_t scan_id, const SoftItemInfo& item, const TrashTally& found,
                    ExtensionStats& extensions) {
  if (found.bytes == 0) return;
  ZInfocReporter()
      .SetTableName(L"ravo_clear_softinfo")
      .AddInt(L"scanid", scan_id)
      .AddInt(L"softid", item.id)
      .AddString(L"softname", item.name)
      .AddInt(L"detect", 1)
      .AddInt(L"foundtrash", found.count != 0)
      .AddInt(L"trashsize", found.bytes / kBytesPerKilobyte)
      .AddString(L"details", extensions.Format())
      .AddInt(L"ver", 1)
      .Submit();
  extensions = {};
}

}  // namespace zjunksweep

#include "EnumDisk/cache_mgr.h"

#include "core/files/file_identity.h"
#include "core/files/file_status.h"
#include "core/files/path_text.h"
#include "core/formats/xml.h"
#include "core/platform/clock.h"
#include "core/platform/host_paths.h"
#include "core/text/numbers.h"

namespace zjunksweep {

bool ZDiskEnumCacheMgr::Init() {
  *this = {};
  if (IsExistingFolder(DataFilePath({})) && !LoadCacheFile()) return false;
  SYSTEMTIME today;
  GetSystemTime(&today);
  is_fresh_ = IsWithinTwoDays(time_, today);
  return true;
}

bool ZDiskEnumCacheMgr::LoadCacheFile() {
  TiXmlDocument document;
  if (!LoadXmlContainer(DataFilePath(L"zdecache.dat"), document)) return false;
  const TiXmlElement* cache = document.FirstChildElement("cache");
  const auto time = cache != nullptr ? FindAttributeText(*cache, "time") : std::nullopt;
  if (!time) return false;

  time_ = ParseInt64(*time);
  for (const TiXmlElement& item : ChildElements(cache, "item")) {
    const std::wstring id = AttributeText(item, "id");
    if (id.empty()) continue;
    const auto volume = FindAttributeText(item, "volume");
    records_.push_back({
        .path = AttributeText(item, "path"),
        .rule = {static_cast<RuleKind>(AttributeInt(item, "type")), ParseUInt32(id)},
        .size = ParseUInt64(AttributeText(item, "size")),
        .volume = volume && !volume->empty() ? std::optional(ParseHex32(*volume)) : std::nullopt,
    });
  }
  return true;
}

void ZDiskEnumCacheMgr::MatchCachedItems(DiskEnumRuleSet& rules, DiskEnumCacheCallback& callback,
                                         const std::atomic<bool>& stop) const {
  HitPlaces places;
  for (const CachedFile& record : records_) {
    if (stop) return;
    MatchCachedItem(record, rules, callback, places);
  }
}

// A path that is not absolute would name whatever lies in the current directory. A cache of a drive
// that has been replaced or formatted since, or of rules that have changed, names other files. A
// writer that records no volume is taken at its word, as its rule's pattern and conditions still
// judge each file.
void ZDiskEnumCacheMgr::MatchCachedItem(CachedFile file, DiskEnumRuleSet& rules,
                                        DiskEnumCacheCallback& callback, HitPlaces& places) const {
  const AccEnumRule* rule = rules.FindRuleByKind(file.rule);
  if (rule == nullptr || !IsAbsolutePath(file.path) || !IsExistingFile(file.path)) return;
  if (!rule->pattern.Matches(NameToMatch(GetFileNameOfPath(file.path)))) return;
  const auto identity = GetFolderIdentity(file.path);
  if (file.volume && (!identity || (*identity)[0] != *file.volume)) return;
  if (is_fresh_) file.size = GetHitSize(file.path);
  if (rules.FilterHit(file.rule, file.path, file.size) && places.IsJunkPlace(file.path))
    callback.OnCacheItem(file, *rule);
}

}  // namespace zjunksweep

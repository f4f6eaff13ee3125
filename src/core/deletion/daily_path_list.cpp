#include "core/deletion/daily_path_list.h"

#include "core/files/file_status.h"
#include "core/formats/xml.h"
#include "core/platform/clock.h"
#include "core/platform/host_paths.h"

namespace zjunksweep {
namespace {

std::wstring GetTodayText() {
  const SYSTEMTIME now = LocalNow();
  return std::to_wstring(now.wYear) + L'.' + std::to_wstring(now.wMonth) + L'.' +
         std::to_wstring(now.wDay);
}

}  // namespace

bool DailyPathList::Insert(std::wstring_view path) {
  if (path.empty()) return false;
  const auto [stored, is_new] = paths_.insert(ToLowerCopy(path));
  if (is_new) order_.push_back(&*stored);
  return is_new;
}

void DailyPathList::Add(std::wstring_view path) {
  const ScopedLock lock(lock_);
  if (Insert(path)) dirty_ = true;
}

bool DailyPathList::Contains(std::wstring_view path) const {
  const ScopedLock lock(lock_);
  return !paths_.empty() && paths_.contains(path);
}

void DailyPathList::Clear() {
  const ScopedLock lock(lock_);
  order_.clear();
  paths_.clear();
  dirty_ = false;
}

bool DailyPathList::Load() {
  TiXmlDocument document;
  if (!LoadXmlContainer(DataFilePath(file_name_), document)) return false;
  const TiXmlElement* time = document.FirstChildElement("time");
  const TiXmlElement* items = document.FirstChildElement("items");
  if (time == nullptr || ElementText(*time) != GetTodayText() || items == nullptr) return false;

  const ScopedLock lock(lock_);
  for (const TiXmlElement& item : ChildElements(items, "item")) {
    const std::wstring path = ElementText(item);
    if (still_applies_ == nullptr || still_applies_(path)) Insert(path);
  }
  return true;
}

bool DailyPathList::Save() {
  const ScopedLock lock(lock_);
  TiXmlDocument document;
  TiXmlElement& items = AddElement(document, "items");
  for (const std::wstring* path : order_) AddText(AddElement(items, "item"), *path);
  AddText(AddElement(document, "time"), GetTodayText());
  if (!SaveXmlContainer(document, DataFilePath(file_name_))) return false;
  dirty_ = false;
  return true;
}

bool DailyPathList::SaveIfDirty() {
  const ScopedLock lock(lock_);
  return !dirty_ || Save();
}

DailyPathList& StrashList() {
  static DailyPathList list(L"strash.dat",
                            [](const std::wstring& path) { return !IsPathMissing(path); });
  return list;
}

}  // namespace zjunksweep

#include "core/deletion/daily_path_list.h"

#include <algorithm>
#include <utility>

#include "core/files/file_status.h"
#include "core/formats/xml.h"
#include "core/platform/clock.h"
#include "core/platform/host_paths.h"
#include "core/threads/path_lock.h"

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

DailyPathList::SavedPaths DailyPathList::ReadSavedPaths() const {
  TiXmlDocument document;
  const StateFileRead read = LoadStateFile(DataFilePath(file_name_), document);
  const TiXmlElement* time = document.FirstChildElement("time");
  const TiXmlElement* items = document.FirstChildElement("items");
  SavedPaths saved{.readable = read != StateFileRead::kUnreadable,
                   .todays = read == StateFileRead::kRead && time != nullptr && items != nullptr &&
                             ElementText(*time) == GetTodayText()};
  if (!saved.todays) return saved;
  for (const TiXmlElement& item : ChildElements(items, "item")) {
    std::wstring path = ElementText(item);
    if (!path.empty() && (still_applies_ == nullptr || still_applies_(path)))
      saved.paths.push_back(std::move(path));
  }
  return saved;
}

bool DailyPathList::Load() {
  const SavedPaths saved = ReadSavedPaths();
  const ScopedLock lock(lock_);
  for (const std::wstring& path : saved.paths) Insert(path);
  return saved.todays;
}

bool DailyPathList::Save() {
  const ScopedLock lock(lock_);
  // Whatever the file holds, it lacks nothing of an empty list.
  if (order_.empty()) return true;
  const std::wstring file = DataFilePath(file_name_);
  // Of two hosts that save at once, the second reads what the first wrote.
  const ScopedPathLock turn(file, kLongestPathTurnMilliseconds);
  if (!turn) return false;
  const SavedPaths saved = ReadSavedPaths();
  if (!saved.readable) return false;
  const std::unordered_set<std::wstring_view, HashNoCase, EqualNoCase> on_file(saved.paths.begin(),
                                                                               saved.paths.end());
  const bool file_lacks_one = std::ranges::any_of(
      order_, [&](const std::wstring* path) { return !on_file.contains(*path); });
  for (const std::wstring& path : saved.paths) Insert(path);
  if (file_lacks_one) {
    TiXmlDocument document;
    TiXmlElement& items = AddElement(document, "items");
    for (const std::wstring* path : order_) AddText(AddElement(items, "item"), *path);
    AddText(AddElement(document, "time"), GetTodayText());
    if (!SaveXmlContainer(document, file)) return false;
  }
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

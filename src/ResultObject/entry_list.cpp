#include "ResultObject/entry_list.h"

#include <utility>

namespace zjunksweep {

ZTrashSubItemResultBase& EntryList::Add(std::unique_ptr<ZTrashSubItemResultBase> entry) {
  return *entries_.emplace_back(std::move(entry));
}

// Adding first lets one look-up both test and index the path.
ZTrashSubItemResultBase* EntryList::AddIfNew(std::unique_ptr<ZTrashSubItemResultBase> entry) {
  UpdateIndex();
  const size_t known_paths = index_.size();
  ZTrashSubItemResultBase& added = Add(std::move(entry));
  UpdateIndex();
  if (index_.size() > known_paths) return &added;
  entries_.pop_back();
  --indexed_count_;
  return nullptr;
}

const IZSubItemResult* EntryList::Find(std::wstring_view path) const {
  UpdateIndex();
  const auto found = index_.find(path);
  return found != index_.end() ? found->second : nullptr;
}

void EntryList::UpdateIndex() const {
  for (; indexed_count_ < entries_.size(); ++indexed_count_) {
    const ZTrashSubItemResultBase& entry = *entries_[indexed_count_];
    index_.try_emplace(entry.GetPath(), &entry);
  }
}

}  // namespace zjunksweep

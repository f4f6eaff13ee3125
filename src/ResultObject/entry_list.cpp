#include "ResultObject/entry_list.h"

#include <bit>
#include <utility>

#include "core/text/letter_case.h"

namespace zjunksweep {

ZTrashSubItemResultBase& EntryList::Add(std::unique_ptr<ZTrashSubItemResultBase> entry) {
  return *entries_.emplace_back(std::move(entry));
}

ZTrashSubItemResultBase* EntryList::AddIfNew(std::unique_ptr<ZTrashSubItemResultBase> entry) {
  UpdateIndex();
  Slot& slot = FindSlot(entry->GetPath());
  if (slot.entry != nullptr) return nullptr;
  ZTrashSubItemResultBase& added = Add(std::move(entry));
  Index(slot, added);
  ++indexed_count_;
  return &added;
}

const IZSubItemResult* EntryList::Find(std::wstring_view path) const {
  UpdateIndex();
  return FindSlot(path).entry;
}

const IZSubItemResult* EntryList::FindUncached(std::wstring_view path) const {
  UpdateIndex();
  return FindSlot(path).uncached;
}

void EntryList::Index(Slot& slot, const ZTrashSubItemResultBase& entry) {
  if (slot.entry == nullptr) slot.entry = &entry;
  if (slot.uncached == nullptr && !entry.GetCacheFlag()) slot.uncached = &entry;
}

EntryList::Slot& EntryList::FindSlot(std::wstring_view path) const {
  const size_t hash = HashNoCase()(path);
  for (size_t i = hash;; ++i) {
    Slot& slot = index_[i & (index_.size() - 1)];
    if (slot.entry == nullptr) return slot = {hash};
    if (slot.hash == hash && EqualsNoCase(slot.entry->GetPath(), path)) return slot;
  }
}

void EntryList::UpdateIndex() const {
  if (index_.size() < 2 * (entries_.size() + 1)) GrowIndex();
  for (; indexed_count_ < entries_.size(); ++indexed_count_) {
    const ZTrashSubItemResultBase* entry = entries_[indexed_count_].get();
    Index(FindSlot(entry->GetPath()), *entry);
  }
}

void EntryList::GrowIndex() const {
  std::vector<Slot> larger(std::bit_ceil(2 * (entries_.size() + 1)));
  const size_t mask = larger.size() - 1;
  for (const Slot& slot : index_) {
    if (slot.entry == nullptr) continue;
    size_t i = slot.hash;
    while (larger[i & mask].entry != nullptr) ++i;
    larger[i & mask] = slot;
  }
  index_ = std::move(larger);
}

}  // namespace zjunksweep

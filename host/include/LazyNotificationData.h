// Data of a lazy notification: what changed, collected while commands run and handed to lazy
// observers afterwards. The subject that receives it in ModelChange owns it from then on.
#pragma once

#include "HostTypes.h"
#include "K2Vector.h"

#pragma GCC visibility push(default)

class LazyNotificationData {
 public:
  virtual ~LazyNotificationData() = default;
  // Adds the changes of later, of the same kind, after this data's own; false (nothing added)
  // when later is of another kind.
  virtual bool Merge(const LazyNotificationData& later) = 0;
};

// A list of changed items that keeps its first item in place: most notifications name one item,
// which then takes no room of its own on the heap. Items keep the order they were added in.
template <class T>
class LazyItemList {
 public:
  LazyItemList() = default;
  template <class It>
  LazyItemList(It from, It to) {
    if (from == to) return;
    fFirst = *from;
    fRest.assign(++from, to);
    fCount = 1 + fRest.size();
  }

  void push_back(const T& item) {
    if (fCount == 0)
      fFirst = item;
    else
      fRest.push_back(item);
    ++fCount;
  }
  // Appends every item of later after this list's own.
  void Append(const LazyItemList& later) {
    if (later.fCount == 0) return;
    push_back(later.fFirst);
    fRest.insert(fRest.end(), later.fRest.begin(), later.fRest.end());
    fCount += later.fRest.size();
  }
  // Makes out a copy of the items, in order.
  void CopyTo(K2Vector<T>* out) const {
    out->clear();
    out->reserve(fCount);
    if (fCount == 0) return;
    out->push_back(fFirst);
    out->insert(out->end(), fRest.begin(), fRest.end());
  }

 private:
  size_t fCount = 0;
  T fFirst{};
  K2Vector<T> fRest;  // the items after the first
};

// Lists of changed items of type T (class ids, UIDs ...). Every list keeps its items in the order
// they were reported, repeats included; data merged from a later notification is appended after.
template <class T>
class ListLazyNotificationData : public LazyNotificationData {
 public:
  ListLazyNotificationData() = default;
  // The three lists at once, each in the order given: as ItemAdded, ItemChanged and ItemDeleted for
  // every item in turn, but each list takes its room in one go.
  template <class List>
  ListLazyNotificationData(const List& added, const List& changed, const List& deleted)
      : fAdded(added.begin(), added.end()), fChanged(changed.begin(), changed.end()),
        fDeleted(deleted.begin(), deleted.end()) {}

  void ItemAdded(const T& item) { fAdded.push_back(item); }
  void ItemChanged(const T& item) { fChanged.push_back(item); }
  void ItemDeleted(const T& item) { fDeleted.push_back(item); }

  // Copies the three lists out, in this order: added, changed, deleted. A null list is skipped.
  void BreakoutChanges(K2Vector<T>* added, K2Vector<T>* changed, K2Vector<T>* deleted) const {
    if (added) fAdded.CopyTo(added);
    if (changed) fChanged.CopyTo(changed);
    if (deleted) fDeleted.CopyTo(deleted);
  }

  bool Merge(const LazyNotificationData& later) override {
    const auto* other = dynamic_cast<const ListLazyNotificationData*>(&later);
    if (!other) return false;
    fAdded.Append(other->fAdded);
    fChanged.Append(other->fChanged);
    fDeleted.Append(other->fDeleted);
    return true;
  }

 private:
  LazyItemList<T> fAdded;
  LazyItemList<T> fChanged;
  LazyItemList<T> fDeleted;
};

#pragma GCC visibility pop

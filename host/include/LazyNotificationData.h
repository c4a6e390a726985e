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

// Lists of changed items of type T (class ids, UIDs ...). Every list keeps its items in the order
// they were reported, repeats included; data merged from a later notification is appended after.
template <class T>
class ListLazyNotificationData : public LazyNotificationData {
 public:
  void ItemAdded(const T& item) { fAdded.push_back(item); }
  void ItemChanged(const T& item) { fChanged.push_back(item); }
  void ItemDeleted(const T& item) { fDeleted.push_back(item); }

  // Copies the three lists out, in this order: added, changed, deleted. A null list is skipped.
  void BreakoutChanges(K2Vector<T>* added, K2Vector<T>* changed, K2Vector<T>* deleted) const {
    if (added) *added = fAdded;
    if (changed) *changed = fChanged;
    if (deleted) *deleted = fDeleted;
  }

  bool Merge(const LazyNotificationData& later) override {
    const auto* other = dynamic_cast<const ListLazyNotificationData*>(&later);
    if (!other) return false;
    fAdded.insert(fAdded.end(), other->fAdded.begin(), other->fAdded.end());
    fChanged.insert(fChanged.end(), other->fChanged.begin(), other->fChanged.end());
    fDeleted.insert(fDeleted.end(), other->fDeleted.begin(), other->fDeleted.end());
    return true;
  }

 private:
  K2Vector<T> fAdded;
  K2Vector<T> fChanged;
  K2Vector<T> fDeleted;
};

#pragma GCC visibility pop

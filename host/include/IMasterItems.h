// Overriding master items: the page items that a page's master spread shows on the page are
// copied onto the page, where they can be changed.
#pragma once

#include "IPMUnknown.h"
#include "UIDList.h"

#pragma GCC visibility push(default)

class ICommand;

// What an override command did: the copies it made on the pages, in order.
class IOverrideMasterItemData : public IPMUnknown {
 public:
  enum { kDefaultIID = 5124 };  // kOverrideMasterItemDataIID
  virtual UIDList GetOverriddenItems() const = 0;
  virtual void SetOverriddenItems(const UIDList& items) = 0;
};

// On the utility boss.
class IMasterItemUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 5139 };  // kMasterItemUtilsIID
  // A command (not yet processed; the caller processes and releases it) that overrides every
  // master item of the pages: each top-level item of the page's master spread that lies on the
  // master page matching the page (by position in the spread, the last master page for pages
  // beyond) is copied onto the page's spread, on the same layer, at the same place on the page,
  // with its name, tags and attributes. A page gets one override of a master item: an item that
  // the page already holds a copy of (its centre on the page) is left out, as a master item that
  // has been overridden is no longer shown on that page. The two options are accepted for the
  // host's signature.
  // Null for an empty list.
  virtual ICommand* CreateOverrideMasterItemsCmd(const UIDList& pages, int32 option1, int32 option2) = 0;
  // The master item that an override copied onto a page; kInvalidUID for any other item.
  virtual UID GetOverriddenMasterItem(const UIDRef& pageItem) const = 0;
};

#pragma GCC visibility pop

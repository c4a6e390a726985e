// Placed images and their links.
#pragma once

#include "IDFile.h"
#include "IPMUnknown.h"
#include "PMPoint.h"
#include "PMString.h"
#include "UIDList.h"

class IDataBase;

#pragma GCC visibility push(default)

// The image inside a graphic frame: its file and natural size (points, 72 ppi).
class IImageItem : public IPMUnknown {
 public:
  enum { kDefaultIID = 40013 };  // kImageItemIID
  virtual IDFile GetFile() const = 0;
  virtual PMRect GetNaturalBounds() const = 0;
};

// The links of a graphic (one per placed file); on the image item.
class ILinkObject : public IPMUnknown {
 public:
  enum { kDefaultIID = 35906 };  // kLinkObjectIID
  virtual int32 GetLinkCount() const = 0;
  virtual UID GetNthLinkUID(int32 index) const = 0;
};

// A link: the linked resource (the stand-in keeps the resource on the link object itself).
class ILink : public IPMUnknown {
 public:
  enum { kDefaultIID = 35900 };  // kLinkIID
  virtual UID GetResource() const = 0;  // the resource's UID (the link's own)
  virtual UID GetObject() const = 0;    // the linked item (the image that owns the link)
  virtual int32 GetRefreshCount() const = 0;  // how often the link was updated in place
};

// The document's links and their resources; on the document.
class ILinkManager : public IPMUnknown {
 public:
  enum { kDefaultIID = 35905 };  // kLinkManagerIID
  enum ResourceState : int32 { kMissing = 0, kNormal = 1 };
  virtual int32 GetLinkCount() const = 0;
  virtual UID GetNthLinkUID(int32 index) const = 0;
  // The resource's URI ("file://" and the path) and state (kNormal while the file exists).
  virtual PMString GetResourceURI(UID resource) const = 0;
  virtual ResourceState GetResourceState(UID resource) const = 0;
  // The resources whose URI equals the text (exact case) and whose state is the one given.
  virtual UIDList QueryResources(const PMString& uri, ResourceState state) const = 0;
  // The links of those resources, in the manager's order; shownInUI is recorded (every link of
  // the stand-in is shown).
  virtual UIDList QueryLinks(const UIDList& resources, bool16 shownInUI) const = 0;
};

// File paths as URIs; on the utility boss.
class IURIUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 90628 };  // kURIUtilsIID
  virtual PMString IDFileToURI(const IDFile& file) const = 0;
};

// Updating a link in place (the file re-read); on the utility boss. One update command.
class ILinkUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 35917 };  // kLinkUtilsIID
  virtual ErrorCode UpdateLink(const UIDRef& link, bool16 flag1 = kFalse, bool16 flag2 = kFalse) = 0;
  // Relates an earlier placement of a file to a newly placed image of the same file: the earlier
  // item's link is pointed at the new image's resource. One relate command.
  virtual ErrorCode RelateLinks(IDataBase* db, UID newItem, UID earlierItem) = 0;
};

// Pointing a link at another file (URI); on the utility boss. One relink command.
class ILinkRelinkUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 35927 };  // kLinkRelinkUtilsIID
  virtual ErrorCode RelinkLink(const UIDRef& link, const PMString& uri) = 0;
  // Refreshes the links (each updated in place, its refresh count raised); the two options are
  // recorded, not acted on. Stops at the first link that fails.
  virtual ErrorCode RefreshLinks(const UIDList& links, bool16 option1, bool16 option2) = 0;
};

// The data of the replace signal (kReplaceSignal, 29451), sent when content is placed into a
// graphic frame: the place state (1: placed), the placed content (non-null, no reference) and
// the placed items (the new image, whose hierarchy parent is the frame).
class IPlaceSignalData : public IPMUnknown {
 public:
  enum { kDefaultIID = 29461 };  // kPlaceSignalDataIID
  virtual int32 GetPlaceState() const = 0;
  virtual IPMUnknown* GetPlacedContent() const = 0;
  virtual UIDList GetItems() const = 0;
  virtual void Set(int32 state, IPMUnknown* content, const UIDList& items) = 0;
};

#pragma GCC visibility pop

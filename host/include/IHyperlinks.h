// Hyperlinks of a document: sources (a text range of a story, or a page item), URL destinations,
// and hyperlinks that join a source to a destination. The utility makes them through commands;
// the document's hyperlink table lists them.
#pragma once

#include "IPMUnknown.h"
#include "PMString.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

class IDataBase;

// Makes hyperlink objects; on the utility boss. Each call processes one command and answers the
// object made, or kInvalidUIDRef when the command failed (a story range outside the story, an
// object that is not of the kind asked for, objects of two documents). A name that an object of
// the same list already has gets " 2", " 3" ... added; *madeName (when given) receives the name
// the object got. The flags and numbers the host's calls carry are kept with the object as given.
class IHyperlinkUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 79155 };  // kHyperlinkUtilsIID
  // A source over (start, length) of the story; characterStyle (kInvalidUID none) is applied to
  // the range. An empty name is "Hyperlink source".
  virtual UIDRef CreateTextSource(const UIDRef& story, int32 start, int32 length, const PMString& name,
                                  UID characterStyle, bool16 visible, PMString* madeName = nullptr) = 0;
  // A page item as a source, named "Hyperlink source" (made unique).
  virtual UIDRef CreatePageItemSource(const UIDRef& item, int32 flag, PMString* madeName = nullptr) = 0;
  // A URL destination in the document of db; an empty name is the URL itself.
  virtual UIDRef CreateURLDestination(IDataBase* db, const PMString& url, const PMString& name, bool16 shared,
                                      int32 reserved, PMString* madeName = nullptr) = 0;
  // A hyperlink from a source to a destination of the same document; an empty name is "Hyperlink".
  virtual UIDRef CreateHyperlink(const UIDRef& source, const UIDRef& destination, const PMString& name,
                                 bool16 visible, bool16 shared, bool16 hidden, int32 highlight, UID style,
                                 int32 option1, int32 option2, PMString* madeName = nullptr) = 0;
};

struct HyperlinkSourceInfo {
  UID uid;
  PMString name;
  bool16 isText = kFalse;  // a text range of a story; else a page item
  UID target;              // the story, or the page item
  int32 start = 0;         // a text source's range in its story
  int32 length = 0;
  UID characterStyle;      // a text source's character style (kInvalidUID none)
};

struct HyperlinkDestinationInfo {
  UID uid;
  PMString name;
  PMString url;
};

struct HyperlinkInfo {
  UID uid;
  PMString name;
  UID source;
  UID destination;
};

// The hyperlink objects of a document, each list in the order of making; on the document.
class IHyperlinkTable : public IPMUnknown {
 public:
  enum { kDefaultIID = 40500 };  // kHyperlinkTableIID
  virtual int32 GetSourceCount() const = 0;
  virtual HyperlinkSourceInfo GetNthSource(int32 index) const = 0;  // empty info outside
  virtual int32 GetDestinationCount() const = 0;
  virtual HyperlinkDestinationInfo GetNthDestination(int32 index) const = 0;
  virtual int32 GetHyperlinkCount() const = 0;
  virtual HyperlinkInfo GetNthHyperlink(int32 index) const = 0;
};

#pragma GCC visibility pop

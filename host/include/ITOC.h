// Tables of contents: the TOC styles of a document, the table of contents a story holds, and the
// command that generates a story's table of contents again from the paragraphs it lists.
#pragma once

#include "IDTypes.h"
#include "IPMUnknown.h"
#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

// The TOC styles of a document, in list order; on the document's workspace.
class ITOCStyleList : public IPMUnknown {
 public:
  enum { kDefaultIID = 71171 };  // kTOCStyleListIID
  virtual int32 GetTOCStyleCount() const = 0;
  virtual UID GetNthTOCStyle(int32 index) const = 0;       // kInvalidUID outside the list
  virtual UID FindTOCStyle(const PMString& name) const = 0;  // exact name; kInvalidUID none
};

// A TOC style: its name, the paragraph styles whose paragraphs its table lists (in order), and
// whether the table also lists the paragraphs of the other documents of the document's book.
// The option is set directly (no command).
class ITOCStyleInfo : public IPMUnknown {
 public:
  enum { kDefaultIID = 71170 };  // kTOCStyleInfoIID
  virtual PMString GetName() const = 0;
  virtual int32 GetEntryStyleCount() const = 0;
  virtual PMString GetNthEntryStyle(int32 index) const = 0;
  virtual bool16 GetIncludeBookDocuments() const = 0;
  virtual void SetIncludeBookDocuments(bool16 include) = 0;
};

// The table of contents an entry stands for: the TOC style it was generated with (kInvalidUID:
// none). On stories: a story that holds a table of contents is its own entry.
class ITOCData : public IPMUnknown {
 public:
  enum { kDefaultIID = 71183 };  // kTOCDataIID
  virtual UID GetTOCStyle() const = 0;
};

// The tables of contents of a document's stories; on the document.
class IStoryTOCEntries : public IPMUnknown {
 public:
  enum { kDefaultIID = 71186 };  // kStoryTOCEntriesIID
  // Fills entries with the TOC entries of the story (the story itself when it holds a table of
  // contents); kFalse, and nothing added, for a story that holds none.
  virtual bool16 GetTOCEntries(UID story, UIDList* entries) const = 0;
};

// The TOC style of the update-TOC command (71190).
class ITOCStyleCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 71175 };  // kTOCStyleCmdDataIID
  virtual void SetTOCStyle(const UIDRef& style) = 0;
  virtual UIDRef GetTOCStyle() const = 0;
};

#pragma GCC visibility pop

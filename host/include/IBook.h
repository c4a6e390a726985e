// Books: the application's book list, a book's content list and pagination options, and the data
// of the book commands (new, save, close, add content, pagination).
#pragma once

#include "IDFile.h"
#include "IIntData.h"
#include "IPMUnknown.h"
#include "K2Vector.h"
#include "PMString.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

// The open books, on the session; each book is an object of the session database.
class IBookList : public IPMUnknown {
 public:
  enum { kDefaultIID = 65537 };  // kBookListIID
  virtual int32 GetBookCount() const = 0;
  virtual UIDRef GetNthBook(int32 index) const = 0;  // kInvalidUIDRef outside the list
  virtual UIDRef FindBook(const IDFile& file) const = 0;  // kInvalidUIDRef when not open
};

// A book: its file and its pagination options.
class IBook : public IPMUnknown {
 public:
  enum { kDefaultIID = 65538 };  // kBookIID
  virtual IDFile GetBookFile() const = 0;
  virtual int32 GetPageOrder() const = 0;       // 0 continue from previous, 1 next odd, 2 next even
  virtual bool16 GetInsertBlankPage() const = 0;
  virtual bool16 GetAutoRepaginate() const = 0;
  virtual int32 GetRepaginationCount() const = 0;  // how often the book was repaginated
};

// The documents of a book, in order.
class IBookContentMgr : public IPMUnknown {
 public:
  enum { kDefaultIID = 65540 };  // kBookContentMgrIID
  virtual int32 GetContentCount() const = 0;
  virtual IDFile GetNthContentFile(int32 index) const = 0;  // empty outside the list
};

// The new-book command's data (command 65540): the book's file and two settings the host takes.
class INewBookCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 65543 };  // kNewBookCmdDataIID
  virtual void Set(const IDFile& bookFile, int32 firstSetting = 1, int32 secondSetting = 2) = 0;
  virtual IDFile GetBookFile() const = 0;
};

// The data of the add-content commands (65548 makes the content entries of the files, 65545 puts
// entries into the book): the book's file, the document files and the position in the book.
class IBookContentCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 65544 };  // kBookContentCmdDataIID
  virtual void Set(const IDFile& bookFile, const K2Vector<IDFile>& contentFiles) = 0;
  virtual IDFile GetBookFile() const = 0;
  virtual K2Vector<IDFile> GetContentFiles() const = 0;
  virtual void SetPosition(int32 position) = 0;  // -1: at the end
  virtual int32 GetPosition() const = 0;
};

// The pagination options of commands 65557 (set the options) and 65549 (repaginate).
class IBookPaginateOptions : public IPMUnknown {
 public:
  enum { kDefaultIID = 65539 };  // kBookPaginateOptionsIID
  virtual void Set(int32 pageOrder, bool16 insertBlankPage, const UIDRef& book, bool16 autoRepaginate) = 0;
  virtual int32 GetPageOrder() const = 0;
  virtual bool16 GetInsertBlankPage() const = 0;
  virtual UIDRef GetBook() const = 0;
  virtual bool16 GetAutoRepaginate() const = 0;
};

#pragma GCC visibility pop

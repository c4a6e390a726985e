// Books, the document file handler and the after-build document command of the publishing run.
//
// A book is an object of the session database (class kBookBoss) with its file, its documents in
// order and its pagination options. The save-book command writes it as a small XML file:
//
//   <HostBook version="1" pageOrder="1" blankPage="false" autoRepaginate="true" repaginations="1">
//     <Document file="/abs/doc.indd"/>
//   </HostBook>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "CPMUnknown.h"
#include "Command.h"
#include "ErrorUtils.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "IBook.h"
#include "IDataBase.h"
#include "IDocFileHandler.h"
#include "IDocument.h"
#include "IColor.h"
#include "IDocumentCommands.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Books.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "../document/Application.h"
#include "../document/DocCommands.h"
#include "../document/DocumentImpls.h"
#include "../files/OutputFile.h"

namespace host {
namespace {

// Each number appears twice below, once where the implementation is registered and once where a
// class binds an interface to it, so the constants must stay distinct.
constexpr ImplementationID kBookListImpl{64000};
constexpr ImplementationID kBookImpl{64001};
constexpr ImplementationID kBookContentMgrImpl{64002};
constexpr ImplementationID kNewBookCmdDataImpl{64003};
constexpr ImplementationID kBookContentCmdDataImpl{64004};
constexpr ImplementationID kBookPaginateOptionsImpl{64005};
constexpr ImplementationID kDocFileHandlerImpl{64008};
constexpr ImplementationID kNewBookCmdImpl{64010};
constexpr ImplementationID kSaveBookCmdImpl{64011};
constexpr ImplementationID kCloseBookCmdImpl{64012};
constexpr ImplementationID kMakeBookContentCmdImpl{64013};
constexpr ImplementationID kAddBookContentCmdImpl{64014};
constexpr ImplementationID kSetPaginationCmdImpl{64015};
constexpr ImplementationID kRepaginateCmdImpl{64016};
constexpr ImplementationID kDocumentBuiltCmdImpl{64017};
constexpr ImplementationID kRenameDocCmdImpl{64018};
constexpr ImplementationID kRemoveBookContentCmdImpl{64019};

// The defaults are what a new book starts with. The getters of BookImpl and the fallbacks in
// ReadBookFile repeat them, so a changed default has to be changed in all three places.
struct BookState {
  IDFile file;
  // Full paths in book order. They are compared as exact text, both when content is added or
  // removed and when Repaginate looks for the open document.
  std::vector<std::u16string> documents;
  int32 pageOrder = 1;
  bool insertBlankPage = false;
  bool autoRepaginate = true;
  int32 repaginations = 0;
};

// The session's books and content entries by UID, in the order opened. A new session starts empty.
struct Books {
  // Holds the order that GetNthBook counts in, while the map below holds the data. NewBookCmd and
  // CloseBookCmd change both together; a UID in one alone would break FindOpenBook or the book
  // count.
  std::vector<UID> open;
  std::map<uint32, BookState> books;
  std::map<uint32, IDFile> contents;  // content entries made by the add-content command
  std::set<std::string> refusals;     // questions of the file handler that answer false
};
// Built on first use and shared by everything in this namespace. RegisterPublishingImplementations
// assigns an empty Books to it, after which pointers to a BookState taken earlier are no longer
// valid.
Books& State() {
  static Books books;
  return books;
}

using doc::DataOf;
using doc::Fail;

std::string Key(const IDFile& file) { return file.GetSysPath(); }

// Walks the open books in order and compares their paths. The [] lookup relies on each open UID
// having an entry in the map, since it would otherwise create a blank one.
UID FindOpenBook(const IDFile& file) {
  for (UID uid : State().open)
    if (Key(State().books[uid.Get()].file) == Key(file)) return uid;
  return kInvalidUID;
}

// A UID means something only within its database, so the database is compared first; otherwise an
// object of a document with the same number would pass for a book. The pointer stays good while
// other books come and go, because std::map does not move its entries, but not after this book is
// closed.
BookState* BookOf(const UIDRef& ref) {
  if (ref.GetDataBase() != SessionDataBase()) return nullptr;
  auto it = State().books.find(ref.GetUID().Get());
  return it == State().books.end() ? nullptr : &it->second;
}

// SaveBookCmd calls this only after the file has been committed, so a failed save leaves no entry
// for that book.
void Journal(const std::string& path) {
  JournalEntry entry;
  entry.kind = JournalKind::kFileWritten;
  entry.text = path;
  GetJournal().Add(entry);
}

// ---- Interfaces of a book and the book list ----

class BookListImpl : public CPMUnknown<IBookList> {
 public:
  using CPMUnknown::CPMUnknown;
  int32 GetBookCount() const override { return static_cast<int32>(State().open.size()); }
  UIDRef GetNthBook(int32 index) const override {
    // Tested before the cast to size_t, which would turn a negative index into a huge one.
    if (index < 0 || index >= GetBookCount()) return kInvalidUIDRef;
    return UIDRef(SessionDataBase(), State().open[static_cast<size_t>(index)]);
  }
  UIDRef FindBook(const IDFile& file) const override {
    const UID uid = FindOpenBook(file);
    return uid == kInvalidUID ? kInvalidUIDRef : UIDRef(SessionDataBase(), uid);
  }
};

// Keeps no data of its own: each getter looks the state up again by this object's UID. An object
// still held after its book was closed therefore answers with defaults instead of reading erased
// memory.
class BookImpl : public CPMUnknown<IBook> {
 public:
  using CPMUnknown::CPMUnknown;
  IDFile GetBookFile() const override { return S() ? S()->file : IDFile(); }
  int32 GetPageOrder() const override { return S() ? S()->pageOrder : 1; }
  bool16 GetInsertBlankPage() const override { return S() && S()->insertBlankPage ? kTrue : kFalse; }
  // Written the other way round from the blank-page getter because the default here is true: no
  // state gives kTrue, as a new BookState would.
  bool16 GetAutoRepaginate() const override { return !S() || S()->autoRepaginate ? kTrue : kFalse; }
  int32 GetRepaginationCount() const override { return S() ? S()->repaginations : 0; }

 private:
  BookState* S() const { return BookOf(::GetUIDRef(this)); }
};

// Sits on the same object as BookImpl, so both reach the same BookState through the same UID.
class BookContentMgrImpl : public CPMUnknown<IBookContentMgr> {
 public:
  using CPMUnknown::CPMUnknown;
  int32 GetContentCount() const override { return S() ? static_cast<int32>(S()->documents.size()) : 0; }
  IDFile GetNthContentFile(int32 index) const override {
    // The state is tested first, and an index outside 0 to count - 1 gives an empty IDFile.
    if (!S() || index < 0 || index >= GetContentCount()) return IDFile();
    return IDFile(PMString(S()->documents[static_cast<size_t>(index)]));
  }

 private:
  BookState* S() const { return BookOf(::GetUIDRef(this)); }
};

// ---- Command data ----

class NewBookCmdDataImpl : public CPMUnknown<INewBookCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  // Only the file is kept; the two numbers have no effect on the new book.
  void Set(const IDFile& bookFile, int32, int32) override { fFile = bookFile; }
  IDFile GetBookFile() const override { return fFile; }

 private:
  IDFile fFile;
};

// Shared by the make, add and remove commands, which read different parts of it. All three use the
// book file; make and remove use the content files, while add uses the position and takes its
// documents from the item list.
class BookContentCmdDataImpl : public CPMUnknown<IBookContentCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const IDFile& bookFile, const K2Vector<IDFile>& contentFiles) override {
    fBook = bookFile;
    fFiles = contentFiles;
  }
  IDFile GetBookFile() const override { return fBook; }
  K2Vector<IDFile> GetContentFiles() const override { return fFiles; }
  void SetPosition(int32 position) override { fPosition = position; }
  int32 GetPosition() const override { return fPosition; }

 private:
  IDFile fBook;
  K2Vector<IDFile> fFiles;
  // Negative means at the end, so a caller that sets no position appends.
  int32 fPosition = -1;
};

// Read by both SetPaginationCmd and RepaginateCmd. The page order is stored as given; its range is
// checked when the command runs.
class BookPaginateOptionsImpl : public CPMUnknown<IBookPaginateOptions> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(int32 pageOrder, bool16 insertBlankPage, const UIDRef& book, bool16 autoRepaginate) override {
    fOrder = pageOrder;
    fBlank = insertBlankPage;
    fBook = book;
    fAuto = autoRepaginate;
  }
  int32 GetPageOrder() const override { return fOrder; }
  bool16 GetInsertBlankPage() const override { return fBlank; }
  UIDRef GetBook() const override { return fBook; }
  bool16 GetAutoRepaginate() const override { return fAuto; }

 private:
  int32 fOrder = 1;
  bool16 fBlank = kFalse;
  UIDRef fBook;
  bool16 fAuto = kTrue;
};

// ---- Book commands ----

class NewBookCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    INewBookCmdData* data = DataOf<INewBookCmdData>(this, kNewBookCmdDataIID);
    IDataBase* db = SessionDataBase();
    // A book file may be open only once, because the content commands find their book by file and
    // could not tell two apart. The file need not exist: it is not opened here and is written only
    // by the save command.
    if (!data || !db || data->GetBookFile().IsEmpty() || FindOpenBook(data->GetBookFile()) != kInvalidUID) return Fail();
    const UID book = db->NewUID(kBookBoss);
    if (book == kInvalidUID) return Fail();
    // The [] creates the BookState with its defaults, so only the file has to be filled in.
    State().books[book.Get()].file = data->GetBookFile();
    State().open.push_back(book);
    UIDList made(db);
    made.Append(book);
    // The item list is how the caller learns the new book's UID, which the save and close commands
    // expect as an item.
    SetItemList(made);
  }
  PMString* CreateName() override { return new PMString("New Book", kFalse); }
};

// Builds the whole document in memory and then hands it over in one piece. Attribute names must
// match those ReadBookFile looks up, and a missing one would be read back as its default without
// an error. On failure the reason goes into error, which must not be null.
bool WriteBook(const BookState& book, std::string* error) {
  pugi::xml_document xml;
  pugi::xml_node root = xml.append_child("HostBook");
  root.append_attribute("version") = 1;
  root.append_attribute("pageOrder") = book.pageOrder;
  root.append_attribute("blankPage") = book.insertBlankPage;
  root.append_attribute("autoRepaginate") = book.autoRepaginate;
  root.append_attribute("repaginations") = book.repaginations;
  // Book order is carried by the order of the elements alone. pugixml copies the attribute's
  // value, so the temporary UTF-8 string need not outlive the statement.
  for (const std::u16string& document : book.documents)
    root.append_child("Document").append_attribute("file") = PMString(document).GetUTF8String().c_str();
  std::ostringstream bytes;
  xml.save(bytes, "  ", pugi::format_default, pugi::encoding_utf8);
  const std::string text = bytes.str();
  // Written whole or not at all (files::OutputFile): a save that fails leaves the book's file as it
  // was, or no file when there was none.
  files::OutputFile file(book.file.GetSysPath(), 0);
  if (file.File()) std::fwrite(text.data(), 1, text.size(), file.File());  // a short write fails the commit
  // Commit decides the outcome for every earlier step too: a file that could not be opened and an
  // incomplete write both end up here, with the reason taken from the same object.
  if (!file.Commit()) {
    *error = file.Reason();
    return false;
  }
  return true;
}

// Saves the books in its item list one after another and stops at the first failure. Books before
// that one stay written and journalled.
class SaveBookCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    if (GetItemList()->IsEmpty()) return Fail();
    for (int32 i = 0; i < GetItemList()->Length(); ++i) {
      BookState* book = BookOf(GetItemList()->GetRef(i));
      std::string error;
      if (!book) return Fail();
      if (!WriteBook(*book, &error)) {
        const PMString reason(error);
        // Sets the error code directly instead of calling Fail, so that the reason from the file
        // layer reaches the caller.
        return ErrorUtils::PMSetGlobalErrorCode(kFailure, &reason);
      }
      Journal(book->file.GetSysPath());
    }
  }
  PMString* CreateName() override { return new PMString("Save Book", kFalse); }
};

// Closes without saving, so changes since the last save are dropped. Items are handled in turn,
// and an item that is no open book ends the command with the earlier ones already closed.
class CloseBookCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    if (GetItemList()->IsEmpty()) return Fail();
    for (int32 i = 0; i < GetItemList()->Length(); ++i) {
      const UIDRef ref = GetItemList()->GetRef(i);
      if (!BookOf(ref)) return Fail();
      auto& open = State().open;
      // All three traces of the book go together: its place in the order, its state and its UID.
      // The state is erased only after the BookOf check, which also proved that the reference
      // belongs to the session database.
      open.erase(std::remove(open.begin(), open.end(), ref.GetUID()), open.end());
      State().books.erase(ref.GetUID().Get());
      ref.GetDataBase()->DeleteUID(ref.GetUID());
    }
  }
  PMString* CreateName() override { return new PMString("Close Book", kFalse); }
};

// Page numbers continue across the book's documents in book order, as its page order says: from
// the page after the document before (0), on the next odd page (1) or the next even page (2). A
// document whose numbering starts at its first page on its own (a first section that does not
// continue the numbering) keeps it, and the next document follows its last page. Only open
// documents are numbered; a document that is not open is passed over.
void Repaginate(const BookState& book) {
  doc::Application* app = doc::App();
  if (!app) return;
  // Wider than the int32 page numbers, so that adding one to a last page of 2147483647 does not
  // overflow. For three open documents of 3, 4 and 2 consecutively numbered pages and page order
  // 1, the starts are 1, 5 and 9: the first ends on 3, so 4 moves up to 5, and the second ends on
  // 8, so 9 is already odd.
  int64_t next = 1;
  for (const std::u16string& path : book.documents) {
    doc::OpenDocument* open = nullptr;
    for (const auto& document : app->documents)
      if (document->file.GetPath().GetUTF16() == path) open = document.get();
    // A passed-over document leaves next alone, so the one after it is numbered as if this one
    // were not in the book. The same holds for a document without pages.
    if (!open) continue;
    doc::Model& m = *open->model;
    const std::vector<UID> pages = doc::AllPages(m);
    if (pages.empty()) continue;
    const std::vector<const doc::Section*> sections = doc::SectionsInPageOrder(m);
    // All three conditions are needed: a section that starts on a later page does not fix the
    // number of the first page, and one that continues the numbering takes its number from the
    // book.
    const bool ownStart = !sections.empty() && sections.front()->firstPage == pages.front() && !sections.front()->continues;
    if (!ownStart) {
      int64_t start = next;
      // Moves up by at most one. With order 1, 4 becomes 5 and 5 stays; with order 2, 1 becomes 2,
      // so even the book's first document then starts on 2. Order 0 matches neither case.
      if ((book.pageOrder == 1 && start % 2 == 0) || (book.pageOrder == 2 && start % 2 != 0)) ++start;
      // Has to come before the casts to int32 below, as the step up to the right parity may have
      // passed the largest int32.
      start = std::min<int64_t>(start, 2147483647);
      // The model is touched only when its start really changes, so repaginating a book that is
      // already right leaves its documents alone.
      if (m.bookStartNumber != static_cast<int32>(start)) {
        m.bookStartNumber = static_cast<int32>(start);
        m.Touch();
      }
    }
    int64_t last = 0;
    std::u16string prefix;
    // Asked after bookStartNumber is set, because the last page's number depends on it. It also
    // covers a document with its own start: one that ends on page 20 makes 21 the next candidate.
    // If no number can be found, next keeps its value.
    if (doc::PageNumber(m, pages.back(), &last, &prefix)) next = last + 1;
  }
}

// Makes a content entry per document file; the book must be open and each file a saved document.
class MakeBookContentCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IBookContentCmdData* data = DataOf<IBookContentCmdData>(this, kBookContentCmdDataIID);
    IDataBase* db = SessionDataBase();
    // The book is only looked up here, not changed. An entry belongs to no book until
    // AddBookContentCmd is given it.
    if (!data || !db || FindOpenBook(data->GetBookFile()) == kInvalidUID || data->GetContentFiles().empty())
      return Fail();
    UIDList made(db);
    for (const IDFile& file : data->GetContentFiles()) {
      // The file must exist and not be a directory; its contents are not read. A file that fails
      // ends the command before SetItemList, so the caller receives no partial list.
      if (!FileUtils::DoesFileExist(file) || FileUtils::IsDirectory(file)) return Fail();
      const UID entry = db->NewUID(kBookContentBoss);
      // The UID is only a handle: its class has no interfaces, and the file it stands for is found
      // through this map.
      State().contents[entry.Get()] = file;
      made.Append(entry);
    }
    // Entries are in the order of the data's files. Handed on as the items of AddBookContentCmd,
    // they enter the book in that order.
    SetItemList(made);
  }
  PMString* CreateName() override { return new PMString("Make Book Content", kFalse); }
};

// The open book a content command's data names; null without data or such a book.
BookState* BookOfContentData(const IBookContentCmdData* data) {
  // Takes null data so that callers need to test only the result: a book that was found also
  // proves that the data is there.
  const UID uid = data ? FindOpenBook(data->GetBookFile()) : kInvalidUID;
  return uid == kInvalidUID ? nullptr : &State().books[uid.Get()];
}

// Puts the content entries (its items) into the book at the position; a document already in the
// book is refused.
class AddBookContentCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IBookContentCmdData* data = DataOf<IBookContentCmdData>(this, kBookContentCmdDataIID);
    BookState* const found = BookOfContentData(data);
    if (!found || GetItemList()->IsEmpty()) return Fail();
    BookState& book = *found;
    // Paths are collected first and inserted in one step, so an unknown entry or a document
    // already in the book fails the command with the book unchanged.
    std::vector<std::u16string> adding;
    for (int32 i = 0; i < GetItemList()->Length(); ++i) {
      auto it = State().contents.find(GetItemList()->At(i).Get());
      if (it == State().contents.end()) return Fail();
      const std::u16string path = it->second.GetPath().GetUTF16();
      if (std::find(book.documents.begin(), book.documents.end(), path) != book.documents.end()) return Fail();
      adding.push_back(path);
    }
    const int32 count = static_cast<int32>(book.documents.size());
    // Anything outside 0 to count means the end. In a book of three documents, -1 and 7 both
    // become 3, while 1 puts the new ones between the first and the second.
    const int32 position = data->GetPosition() < 0 || data->GetPosition() > count ? count : data->GetPosition();
    book.documents.insert(book.documents.begin() + position, adding.begin(), adding.end());
    // Runs after the insertion so that the new documents are numbered in place. It does not raise
    // the repagination count, which belongs to RepaginateCmd.
    if (book.autoRepaginate) Repaginate(book);
  }
  PMString* CreateName() override { return new PMString("Add Book Content", kFalse); }
};

// Takes the document files of its data out of the open book its data names; a file that is not in
// the book fails it, and nothing is taken out.
class RemoveBookContentCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IBookContentCmdData* data = DataOf<IBookContentCmdData>(this, kBookContentCmdDataIID);
    BookState* const book = BookOfContentData(data);
    if (!book || data->GetContentFiles().empty()) return Fail();
    // Works on a copy, which replaces the book's list only when every file has been found.
    std::vector<std::u16string> kept = book->documents;
    for (const IDFile& file : data->GetContentFiles()) {
      const auto found = std::find(kept.begin(), kept.end(), file.GetPath().GetUTF16());
      if (found == kept.end()) return Fail();
      // Erased at once, so a later file is searched for in what is left: naming a document twice
      // fails unless the book holds it twice.
      kept.erase(found);
    }
    book->documents = std::move(kept);
    // Closes the gap in the numbering: the documents after a removed one move up.
    if (book->autoRepaginate) Repaginate(*book);
  }
  PMString* CreateName() override { return new PMString("Remove Book Content", kFalse); }
};

// Stores the options and renumbers the book if they ask for it. RepaginateCmd runs the same Do
// with fRepaginates set, which makes the renumbering unconditional and counts it.
class SetPaginationCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IBookPaginateOptions* options = DataOf<IBookPaginateOptions>(this, kBookPaginateOptionsIID);
    BookState* book = options ? BookOf(options->GetBook()) : nullptr;
    // Page order is 0, 1 or 2, the values Repaginate knows. The check comes before the first
    // assignment, so a refused value leaves all the options as they were.
    if (!book || options->GetPageOrder() < 0 || options->GetPageOrder() > 2) return Fail();
    book->pageOrder = options->GetPageOrder();
    book->insertBlankPage = options->GetInsertBlankPage() != kFalse;
    book->autoRepaginate = options->GetAutoRepaginate() != kFalse;
    if (fRepaginates) ++book->repaginations;
    // Comes after the options are stored, because Repaginate reads the page order from the book.
    if (fRepaginates || book->autoRepaginate) Repaginate(*book);
  }
  bool fRepaginates = false;
};

// Differs from its base only in the flag. It therefore stores the options in its data as well, and
// a caller has to fill in all of them and not just the book.
class RepaginateCmd : public SetPaginationCmd {
 public:
  explicit RepaginateCmd(IPMUnknown* boss) : SetPaginationCmd(boss) { fRepaginates = true; }
};

// Command 48987: applied to a whole document after its build. The stand-in checks its item and
// records it in the journal; it changes nothing.
class DocumentBuiltCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    // Exactly one item is accepted, and it must answer to kDocumentIID; a page or a spread in the
    // list does not count as its document.
    if (GetItemList()->Length() != 1) return Fail();
    InterfacePtr<IDocument> document(GetItemList()->GetRef(0), kDocumentIID);
    if (!document) return Fail();
  }
};

// The rename-document command (3593): the document in its item list takes the name of its
// IStringData; an empty name fails it. The document's file stays as it is.
class RenameDocCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IStringData* data = DataOf<IStringData>(this, kStringDataIID);
    // The document is found by the database of the item list, not by the item's UID, so the item
    // only has to come from the right document.
    doc::Application* app = doc::App();
    doc::OpenDocument* document =
        app && GetItemList()->Length() == 1 ? app->Find(GetItemList()->GetDataBase()) : nullptr;
    if (!data || !document || data->GetString().IsEmpty()) return Fail();
    // Reached only when data, document and name have all been checked, so a failed rename keeps
    // the old name.
    document->name = data->GetString().GetUTF16();
  }
};

// ---- The document file handler ----

class DocFileHandlerImpl : public CPMUnknown<IDocFileHandler> {
 public:
  using CPMUnknown::CPMUnknown;
  // A document without a file cannot simply be saved, so this answers false for it while CanSaveAs
  // may still answer true.
  bool16 CanSave(const UIDRef& document) const override {
    InterfacePtr<IDocument> doc(document, kDocumentIID);
    return doc && !doc->GetDocFile().IsEmpty() && !Refused("can save") ? kTrue : kFalse;
  }
  // An empty IDFile means that no new file is given. SaveAs refuses an empty file for this reason:
  // it would otherwise turn into a plain save.
  ErrorCode Save(const UIDRef& document, int32) override { return SaveTo(document, IDFile()); }
  bool16 CanSaveAs(const UIDRef& document) const override {
    InterfacePtr<IDocument> doc(document, kDocumentIID);
    return doc && !Refused("can save as") ? kTrue : kFalse;
  }
  ErrorCode SaveAs(const UIDRef& document, const IDFile& file, int32) override {
    if (file.IsEmpty()) return kFailure;
    return SaveTo(document, file);
  }
  // Goes to the save command directly and not through SaveTo, since a copy needs arguments that
  // SaveDocument is not given here.
  ErrorCode SaveACopy(const UIDRef& document, const IDFile& file, int32) override {
    if (file.IsEmpty()) return kFailure;
    doc::DocCmdArgs args;
    args.what = "save a copy";
    args.target = document;
    args.file = file;
    args.flag = true;
    return doc::ProcessDocCommand(kSaveDocCmdBoss, args, UIDList(document));
  }
  bool16 CanClose(const UIDRef& document) const override {
    InterfacePtr<IDocument> doc(document, kDocumentIID);
    return doc && !Refused("can close") ? kTrue : kFalse;
  }
  // Does not ask CanClose, just as the save methods do not ask their own questions. A refusal
  // takes effect only if the caller asks first.
  ErrorCode Close(const UIDRef& document, int32) override {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    return utils ? utils->CloseDocument(document) : kFailure;
  }

 private:
  // The text must match what RefuseDocFileHandler was given, letter for letter. The questions
  // asked are "can save", "can save as" and "can close"; any other text is stored but refuses
  // nothing.
  static bool Refused(const char* question) { return State().refusals.count(question) > 0; }
  static ErrorCode SaveTo(const UIDRef& document, const IDFile& file) {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    return utils ? utils->SaveDocument(document, file) : kFailure;
  }
};

}  // namespace

// Declared here by hand, so a changed signature in the defining file shows up only when the
// program is linked.
void RegisterDocumentPreferenceImplementations(ObjectModel& model);  // DocumentPreferences.cpp
void RegisterPageSetupCommand(ObjectModel& model);                    // PageSetupCmd.cpp
void RegisterMasterOverride(ObjectModel& model);                      // MasterOverride.cpp

// Sets up everything for a new session: state first, then implementations, then the classes that
// refer to them by number.
void RegisterPublishingImplementations(ObjectModel& model) {
  // Forgets books, content entries and refusals of the session before. Refusals therefore have to
  // be set after this call.
  State() = Books();
  RegisterDocumentPreferenceImplementations(model);
  RegisterPageSetupCommand(model);
  RegisterMasterOverride(model);
  RegisterHostImpl<BookListImpl>(model, kBookListImpl);
  RegisterHostImpl<BookImpl>(model, kBookImpl);
  RegisterHostImpl<BookContentMgrImpl>(model, kBookContentMgrImpl);
  RegisterHostImpl<NewBookCmdDataImpl>(model, kNewBookCmdDataImpl);
  RegisterHostImpl<BookContentCmdDataImpl>(model, kBookContentCmdDataImpl);
  RegisterHostImpl<BookPaginateOptionsImpl>(model, kBookPaginateOptionsImpl);
  RegisterHostImpl<DocFileHandlerImpl>(model, kDocFileHandlerImpl);
  RegisterHostImpl<NewBookCmd>(model, kNewBookCmdImpl);
  RegisterHostImpl<SaveBookCmd>(model, kSaveBookCmdImpl);
  RegisterHostImpl<CloseBookCmd>(model, kCloseBookCmdImpl);
  RegisterHostImpl<MakeBookContentCmd>(model, kMakeBookContentCmdImpl);
  RegisterHostImpl<AddBookContentCmd>(model, kAddBookContentCmdImpl);
  RegisterHostImpl<RemoveBookContentCmd>(model, kRemoveBookContentCmdImpl);
  RegisterHostImpl<SetPaginationCmd>(model, kSetPaginationCmdImpl);
  RegisterHostImpl<RepaginateCmd>(model, kRepaginateCmdImpl);
  RegisterHostImpl<DocumentBuiltCmd>(model, kDocumentBuiltCmdImpl);
  RegisterHostImpl<RenameDocCmd>(model, kRenameDocCmdImpl);
  model.DefineClass({kRenameDocCmdBoss, kInvalidClass,
                     {{kCommandIID, kRenameDocCmdImpl}, {kStringDataIID, ImplementationID(doc::kStringDataImpl)}}});

  // Both interfaces share one object and so one UID, the key under which the book's state is kept.
  model.DefineClass({kBookBoss, kInvalidClass, {{kBookIID, kBookImpl}, {kBookContentMgrIID, kBookContentMgrImpl}}});
  // Needs no interfaces: an entry serves only as a UID that can travel in an item list.
  model.DefineClass({kBookContentBoss, kInvalidClass, {}});
  model.DefineClass({kNewBookCmdBoss, kInvalidClass,
                     {{kCommandIID, kNewBookCmdImpl}, {kNewBookCmdDataIID, kNewBookCmdDataImpl}}});
  model.DefineClass({kSaveBookCmdBoss, kInvalidClass, {{kCommandIID, kSaveBookCmdImpl}}});
  model.DefineClass({kCloseBookCmdBoss, kInvalidClass, {{kCommandIID, kCloseBookCmdImpl}}});
  model.DefineClass({kMakeBookContentCmdBoss, kInvalidClass,
                     {{kCommandIID, kMakeBookContentCmdImpl}, {kBookContentCmdDataIID, kBookContentCmdDataImpl}}});
  model.DefineClass({kAddBookContentCmdBoss, kInvalidClass,
                     {{kCommandIID, kAddBookContentCmdImpl}, {kBookContentCmdDataIID, kBookContentCmdDataImpl}}});
  model.DefineClass({kRemoveBookContentCmdBoss, kInvalidClass,
                     {{kCommandIID, kRemoveBookContentCmdImpl}, {kBookContentCmdDataIID, kBookContentCmdDataImpl}}});
  model.DefineClass({kSetBookPaginationCmdBoss, kInvalidClass,
                     {{kCommandIID, kSetPaginationCmdImpl}, {kBookPaginateOptionsIID, kBookPaginateOptionsImpl}}});
  model.DefineClass({kRepaginateBookCmdBoss, kInvalidClass,
                     {{kCommandIID, kRepaginateCmdImpl}, {kBookPaginateOptionsIID, kBookPaginateOptionsImpl},
                      {kBoolDataIID, ImplementationID(doc::kBoolDataImpl)}, {kBookRepaginateRangeIID, ::kIntDataImpl}}});
  model.DefineClass({kDocumentBuiltCmdBoss, kInvalidClass, {{kCommandIID, kDocumentBuiltCmdImpl}}});
  // These two classes are extended, not defined, here: the book list is reached through the
  // session and the file handler through the utilities object.
  model.AddInterfaces(kSessionBoss, {{kBookListIID, kBookListImpl}});
  model.AddInterfaces(kUtilsBoss, {{kDocFileHandlerIID, kDocFileHandlerImpl}});
}

// Reads a saved book into plain data without opening it: the session's books are neither consulted
// nor changed.
bool ReadBookFile(const std::string& path, BookFileContents* contents, std::string* error) {
  pugi::xml_document xml;
  if (!xml.load_file(path.c_str())) {
    *error = "cannot read book file " + path;
    return false;
  }
  pugi::xml_node root = xml.child("HostBook");
  // A missing version reads as 0 and is refused like a wrong one. Up to this point contents is
  // untouched, so a failed read leaves the caller's data alone.
  if (!root || root.attribute("version").as_int() != 1) {
    *error = path + " is no book file";
    return false;
  }
  *contents = BookFileContents();
  // The fallbacks apply when an attribute is absent. They match BookState, so a file with only a
  // version describes a new, empty book.
  contents->pageOrder = root.attribute("pageOrder").as_int(1);
  contents->insertBlankPage = root.attribute("blankPage").as_bool(false);
  contents->autoRepaginate = root.attribute("autoRepaginate").as_bool(true);
  contents->repaginations = root.attribute("repaginations").as_int(0);
  // A Document element without a file attribute adds an empty string, as pugixml gives "" for an
  // attribute that is not there.
  for (pugi::xml_node document : root.children("Document")) contents->documents.push_back(document.attribute("file").value());
  return true;
}

// Gives one line for the book and one indented line per document. A new book prints as "book
// <path> page-order=1 auto-repaginate repaginated=0"; a false option is left out rather than
// printed as false.
std::string DescribeBook(const UIDRef& book) {
  const BookState* state = BookOf(book);
  if (!state) return "no book\n";
  std::string out = "book " + state->file.GetSysPath() + " page-order=" + std::to_string(state->pageOrder) +
                    (state->insertBlankPage ? " blank-page" : "") + (state->autoRepaginate ? " auto-repaginate" : "") +
                    " repaginated=" + std::to_string(state->repaginations) + "\n";
  for (const std::u16string& document : state->documents) out += "  document " + PMString(document).GetUTF8String() + "\n";
  return out;
}

// Lasts until RegisterPublishingImplementations resets the state; there is no call to take back a
// single refusal.
void RefuseDocFileHandler(const std::string& question) { State().refusals.insert(question); }

}  // namespace host

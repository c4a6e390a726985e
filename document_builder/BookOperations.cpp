/*
 * Drives the host's book commands, each created, given its data and items, processed and judged by
 * its result. Books are passed as UIDRefs, while documents enter and leave the content list by
 * file. A missing command or data interface ends the operation with its failure result before that
 * command is processed.
 */
#include "document_builder/BookOperations.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "IBook.h"
#include "ICommand.h"
#include "IDocument.h"
#include "InterfacePtr.h"

namespace {

// Serves the commands that need nothing but the book as their one item.
bool ProcessOnBook(ClassID commandClass, const UIDRef& book) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(commandClass));
  if (!command) return false;
  command->SetItemList(UIDList(book));
  return CmdUtils::ProcessCommand(command) == kSuccess;
}

}  // namespace

UIDRef CreateBook(const IDFile& bookFile) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewBookCmdBoss));
  if (!command) return UIDRef();
  InterfacePtr<INewBookCmdData> data(command, kNewBookCmdDataIID);
  if (!data) return UIDRef();
  data->Set(bookFile, 1, 2);
  if (CmdUtils::ProcessCommand(command) != kSuccess) return UIDRef();
  // The command takes no item beforehand; the new book is read from its item list, which is why
  // this follows processing.
  const UIDList* made = command->GetItemList();
  return made && made->Length() > 0 ? made->GetRef(0) : UIDRef();
}

bool SaveBook(const UIDRef& book) { return ProcessOnBook(kSaveBookCmdBoss, book); }

// The command's result is dropped, so a caller cannot tell whether the close succeeded.
void CloseBook(const UIDRef& book) { ProcessOnBook(kCloseBookCmdBoss, book); }

bool AddDocumentToBook(const IDFile& bookFile, const UIDRef& book, const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  // The content list refers to files, so a document without one is turned away before any command
  // is made.
  if (!doc || doc->GetDocFile().IsEmpty()) return false;
  K2Vector<IDFile> files;
  files.push_back(doc->GetDocFile());
  // Adding takes two commands: this one makes the content item for the file, and the second puts
  // it into the book.
  InterfacePtr<ICommand> make(CmdUtils::CreateCommand(kMakeBookContentCmdBoss));
  if (!make) return false;
  InterfacePtr<IBookContentCmdData> makeData(make, kBookContentCmdDataIID);
  if (!makeData) return false;
  makeData->Set(bookFile, files);
  if (CmdUtils::ProcessCommand(make) != kSuccess) return false;
  InterfacePtr<IBookContentMgr> contents(book, kBookContentMgrIID);
  InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddBookContentCmdBoss));
  if (!contents || !add) return false;
  InterfacePtr<IBookContentCmdData> addData(add, kBookContentCmdDataIID);
  if (!addData) return false;
  addData->Set(bookFile, files);
  // Positions count from 0, so the present count is the place after the last entry: with three
  // documents the new one goes to 3.
  addData->SetPosition(contents->GetContentCount());
  // The items made by the first command are handed on here, so it must have been processed and
  // still be alive.
  add->SetItemList(*make->GetItemList());
  return CmdUtils::ProcessCommand(add) == kSuccess;
}

bool RemoveDocumentFromBook(const IDFile& bookFile, const UIDRef& book, const IDFile& documentFile) {
  InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kRemoveBookContentCmdBoss));
  if (!remove || documentFile.IsEmpty()) return false;
  InterfacePtr<IBookContentCmdData> data(remove, kBookContentCmdDataIID);
  if (!data) return false;
  K2Vector<IDFile> files;
  files.push_back(documentFile);
  data->Set(bookFile, files);
  // The book is the item to act on; the data above says which document file leaves it.
  remove->SetItemList(UIDList(book));
  return CmdUtils::ProcessCommand(remove) == kSuccess;
}

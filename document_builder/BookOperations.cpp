#include "document_builder/BookOperations.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "IBook.h"
#include "ICommand.h"
#include "IDocument.h"
#include "InterfacePtr.h"

namespace {

void ProcessOnBook(ClassID commandClass, const UIDRef& book) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(commandClass));
  if (!command) return;
  command->SetItemList(UIDList(book));
  CmdUtils::ProcessCommand(command);
}

}  // namespace

UIDRef CreateBook(const IDFile& bookFile) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewBookCmdBoss));
  if (!command) return UIDRef();
  InterfacePtr<INewBookCmdData> data(command, kNewBookCmdDataIID);
  if (!data) return UIDRef();
  data->Set(bookFile, 1, 2);
  if (CmdUtils::ProcessCommand(command) != kSuccess) return UIDRef();
  const UIDList* made = command->GetItemList();
  return made && made->Length() > 0 ? made->GetRef(0) : UIDRef();
}

void SaveBook(const UIDRef& book) { ProcessOnBook(kSaveBookCmdBoss, book); }

void CloseBook(const UIDRef& book) { ProcessOnBook(kCloseBookCmdBoss, book); }

void AddDocumentToBook(const IDFile& bookFile, const UIDRef& book, const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc || doc->GetDocFile().IsEmpty()) return;
  K2Vector<IDFile> files;
  files.push_back(doc->GetDocFile());
  InterfacePtr<ICommand> make(CmdUtils::CreateCommand(kMakeBookContentCmdBoss));
  if (!make) return;
  InterfacePtr<IBookContentCmdData> makeData(make, kBookContentCmdDataIID);
  if (!makeData) return;
  makeData->Set(bookFile, files);
  if (CmdUtils::ProcessCommand(make) != kSuccess) return;
  InterfacePtr<IBookContentMgr> contents(book, kBookContentMgrIID);
  InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddBookContentCmdBoss));
  if (!contents || !add) return;
  InterfacePtr<IBookContentCmdData> addData(add, kBookContentCmdDataIID);
  if (!addData) return;
  addData->Set(bookFile, files);
  addData->SetPosition(contents->GetContentCount());
  add->SetItemList(*make->GetItemList());
  CmdUtils::ProcessCommand(add);
}
